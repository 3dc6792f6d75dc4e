' QueryVireo as a script host uses it: created by its version-independent
' ProgID and driven late-bound through IDispatch - open a case, extract it,
' ask whether it changed and for the problem definition file's path, end the
' case. The case file is the first argument. Exits 0 when every call succeeded.
Option Explicit

Sub Check(what)
    If Err.Number <> 0 Then
        WScript.Echo "late-bound " & what & " failed: 0x" & Hex(Err.Number) & " " & Err.Description
        WScript.Quit 1
    End If
End Sub

Dim caseFile, server, changed, problemFile
caseFile = CreateObject("Scripting.FileSystemObject").GetAbsolutePathName(WScript.Arguments(0))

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
    WScript.Quit 1
End If
If problemFile <> "" Then
    WScript.Echo "GetVXPDFpath answered """ & problemFile & """ before any calculation"
    WScript.Quit 1
End If
WScript.Echo "late-bound run of " & caseFile & ": ok"
WScript.Quit 0
