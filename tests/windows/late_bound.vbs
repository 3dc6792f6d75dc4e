' QueryVireo as a script host uses it: created by its version-independent
' ProgID and driven late-bound through IDispatch - open a case, extract it,
' ask whether it changed and for the problem definition file's path, end the
' case. The case file is the first argument; the script works on a copy of it
' in a folder of its own under the temporary folder, removed at the end. Exits
' 0 when every call succeeded.
Option Explicit

Dim files, workFolder, caseFile, server, changed, problemFile
Set files = CreateObject("Scripting.FileSystemObject")
workFolder = files.BuildPath(files.GetSpecialFolder(2), files.GetTempName())
files.CreateFolder workFolder
caseFile = files.BuildPath(workFolder, files.GetFileName(WScript.Arguments(0)))
files.CopyFile files.GetAbsolutePathName(WScript.Arguments(0)), caseFile

Sub Finish(code)
    files.DeleteFolder workFolder, True
    WScript.Quit code
End Sub

Sub Check(what)
    If Err.Number <> 0 Then
        WScript.Echo "late-bound " & what & " failed: 0x" & Hex(Err.Number) & " " & Err.Description
        Finish 1
    End If
End Sub

On Error Resume Next
Set server = CreateObject("QVarnex.QueryVireo")
Check "CreateObject(""QVarnex.QueryVireo"")"
server.InitQueryVireo caseFile, 0, Nothing
Check "InitQueryVireo"
server.GetFlowSheetData
Check "GetFlowSheetData"
changed = -1
server.IsFlowSheetChanged changed
Check "IsFlowSheetChanged"
problemFile = "unset"
server.GetVXPDFpath problemFile
Check "GetVXPDFpath"
server.EndVXCase 0
Check "EndVXCase"
Set server = Nothing
On Error GoTo 0

If changed <> 0 And changed <> 1 Then
    WScript.Echo "IsFlowSheetChanged answered " & changed
    Finish 1
End If
If problemFile <> "" Then
    WScript.Echo "GetVXPDFpath answered """ & problemFile & """ before any calculation"
    Finish 1
End If
WScript.Echo "late-bound run of " & caseFile & ": ok"
Finish 0
