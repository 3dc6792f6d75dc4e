// The type library embedded in TARSELINTQVARNEX.dll against the table the
// server's IDispatch is driven by: the library's identity, the coclass, and
// for each of the 40 methods its DISPID, vtable slot, name, help string and
// parameters (names, types, directions); the object offers the library's
// description, and names resolve to the same DISPIDs through it as through
// the object's own GetIDsOfNames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qv/platform/bstr.h"
#include "qv/platform/com_ptr.h"
#include "qv/platform/system.h"
#include "qvarnex/query_vireo.h"
#include "qvarnex/type_library.h"

namespace qv::test {
namespace {

using qvarnex::ParamKind;

// The text of a BSTR the call handed over, which is freed here.
std::string Text(BSTR text) { return Bstr::Adopt(text).Text(); }

// Flattens the chain of TYPEDESCs that describes a parameter, up to three levels deep: a
// SafeArrayOut is VT_PTR, then VT_SAFEARRAY, then VT_R8. Levels a parameter does not have are 0,
// and the test does not compare them.
struct TypeShape {
    VARTYPE vt;        // the parameter's type; VT_PTR for pointers
    VARTYPE pointee;   // what a pointer points at (VT_SAFEARRAY: an array of `element`)
    VARTYPE element;   // element type of a SAFEARRAY
    USHORT direction;  // PARAMFLAG_FIN and/or PARAMFLAG_FOUT
};

// How each kind of parameter of the table appears in a type library.
TypeShape ShapeOf(const qvarnex::ParamInfo& p)
{
    constexpr USHORT in = PARAMFLAG_FIN, out = PARAMFLAG_FOUT, both = PARAMFLAG_FIN | PARAMFLAG_FOUT;
    // Only an element type of VT_I4 is replaced, and only SafeArrayIn uses the result; CArrayIn
    // takes the table's type unchanged.
    const VARTYPE element = p.elementType == VT_I4 ? static_cast<VARTYPE>(VT_INT) : p.elementType;  // SAFEARRAY(int)
    switch (p.kind) {
        case ParamKind::BstrIn:
            return {VT_BSTR, 0, 0, in};
        case ParamKind::LongIn:
            return {VT_I4, 0, 0, in};
        case ParamKind::DoubleIn:
            return {VT_R8, 0, 0, in};
        case ParamKind::DispatchIn:
            return {VT_DISPATCH, 0, 0, in};
        case ParamKind::LpstrIn:
            return {VT_LPSTR, 0, 0, in};
        // Passed by address although it is only read, hence a pointer with the direction in.
        case ParamKind::VariantIn:
            return {VT_PTR, VT_VARIANT, 0, in};
        case ParamKind::LongOut:
            return {VT_PTR, VT_I4, 0, out};
        case ParamKind::DoubleOut:
            return {VT_PTR, VT_R8, 0, out};
        case ParamKind::BstrOut:
            return {VT_PTR, VT_BSTR, 0, out};
        case ParamKind::LongInOut:
            return {VT_PTR, VT_I4, 0, both};
        case ParamKind::DoubleInOut:
            return {VT_PTR, VT_R8, 0, both};
        case ParamKind::IntInOut:
            return {VT_PTR, VT_INT, 0, both};
        case ParamKind::SafeArrayIn:
            return {VT_PTR, VT_SAFEARRAY, element, in};
        // The element type is fixed here, whatever the table's elementType says.
        case ParamKind::SafeArrayOut:
            return {VT_PTR, VT_SAFEARRAY, VT_R8, out};
        // A C array shows up as a plain pointer to its element, so nothing in this shape marks it
        // as an array.
        case ParamKind::CArrayIn:
            return {VT_PTR, p.elementType, 0, in};
        case ParamKind::CArrayInOut:
            return {VT_PTR, VT_I4, 0, both};
        // The same pointer to BSTR as BstrOut; only the direction tells the two apart.
        case ParamKind::BstrArrayIn:
            return {VT_PTR, VT_BSTR, 0, in};
    }
    // Reached for a kind without a case above. Its type of 0 matches no real parameter, so a new
    // kind fails the comparison until it gets a case.
    return {};
}

class TypeLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // COM has to be up before the library is loaded. A failed ASSERT leaves SetUp at once, and
        // the test body is then not run, so the tests can rely on all three pointers being set.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        // REGKIND_NONE loads the library without registering it, so the test leaves the registry
        // unchanged.
        ASSERT_EQ(LoadTypeLibEx(sys::Widen(QV_SERVER_MODULE).c_str(), REGKIND_NONE, library.Receive()), S_OK);
        ASSERT_EQ(library->GetTypeInfoOfGuid(qvarnex::IID_IQueryVireo, dispatchInfo.Receive()), S_OK);
        // The vtable half of the dual interface.
        HREFTYPE vtable = 0;
        // For a dual interface, the index -1 asks the dispatch description for its vtable partner.
        // That one carries the HRESULT return types and slot offsets compared below.
        ASSERT_EQ(dispatchInfo->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtable), S_OK);
        ASSERT_EQ(dispatchInfo->GetRefTypeInfo(vtable, interfaceInfo.Receive()), S_OK);
    }
    void TearDown() override
    {
        // The fixture's members are destroyed only after TearDown, so they are released by hand
        // while COM is still initialized.
        interfaceInfo.Reset();
        dispatchInfo.Reset();
        library.Reset();
        CoUninitialize();
    }

    ComPtr<ITypeLib> library;
    // dispatchInfo serves only to reach interfaceInfo, which the tests read.
    ComPtr<ITypeInfo> dispatchInfo, interfaceInfo;
};

TEST_F(TypeLibrary, IdentifiesTheLibraryTheClassAndTheDualInterface)
{
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
    EXPECT_TRUE(IsEqualGUID(attributes->guid, qvarnex::LIBID_QVARNEXLib));
    EXPECT_EQ(attributes->wMajorVerNum, qvarnex::kTypeLibraryMajor);
    EXPECT_EQ(attributes->wMinorVerNum, qvarnex::kTypeLibraryMinor);
    // The attributes belong to the library and must be given back to it, so they are compared
    // before this call.
    library->ReleaseTLibAttr(attributes);

    BSTR name = nullptr, help = nullptr;
    // The index -1 asks for the documentation of the library itself, as MEMBERID_NIL does below
    // for a type.
    ASSERT_EQ(library->GetDocumentation(-1, &name, &help, nullptr, nullptr), S_OK);
    // Text frees the string it is given, which is why name and help can be reused for the next
    // call without a leak.
    EXPECT_EQ(Text(name), qvarnex::kTypeLibraryName);
    EXPECT_EQ(Text(help), qvarnex::kTypeLibraryHelp);

    ComPtr<ITypeInfo> coclass;
    ASSERT_EQ(library->GetTypeInfoOfGuid(qvarnex::CLSID_QueryVireo, coclass.Receive()), S_OK);
    ASSERT_EQ(coclass->GetDocumentation(MEMBERID_NIL, &name, &help, nullptr, nullptr), S_OK);
    EXPECT_EQ(Text(name), qvarnex::kCoclassName);
    EXPECT_EQ(Text(help), qvarnex::kCoclassHelp);

    TYPEATTR* type = nullptr;
    ASSERT_EQ(interfaceInfo->GetTypeAttr(&type), S_OK);
    EXPECT_EQ(type->typekind, TKIND_INTERFACE);
    EXPECT_TRUE(type->wTypeFlags & TYPEFLAG_FDUAL);
    EXPECT_TRUE(type->wTypeFlags & TYPEFLAG_FOLEAUTOMATION);
    // The count covers the interface's own methods; the seven inherited from IUnknown and
    // IDispatch are not in it.
    EXPECT_EQ(type->cFuncs, std::size(qvarnex::kMethods));
    interfaceInfo->ReleaseTypeAttr(type);
    ASSERT_EQ(interfaceInfo->GetDocumentation(MEMBERID_NIL, &name, &help, nullptr, nullptr), S_OK);
    EXPECT_EQ(Text(name), qvarnex::kInterfaceName);
    EXPECT_EQ(Text(help), qvarnex::kInterfaceHelp);
}

TEST_F(TypeLibrary, DescribesEveryMethodAsTheTableDoes)
{
    // One index drives the table row, the function description and the vtable slot, so the table
    // must keep the interface's declaration order. With eight-byte pointers, row 0 has to sit at
    // offset 56 and row 1 at 64.
    for (UINT index = 0; index < std::size(qvarnex::kMethods); ++index) {
        const qvarnex::MethodInfo& method = qvarnex::kMethods[index];
        // Adds the method's name to each failure message inside this pass of the loop.
        SCOPED_TRACE(std::string(method.name));
        FUNCDESC* function = nullptr;
        ASSERT_EQ(interfaceInfo->GetFuncDesc(index, &function), S_OK);
        EXPECT_EQ(function->memid, method.dispid);
        // After the seven slots of IUnknown and IDispatch, in declaration order.
        EXPECT_EQ(function->oVft, static_cast<SHORT>((7 + index) * sizeof(void*)));
        EXPECT_EQ(function->elemdescFunc.tdesc.vt, VT_HRESULT);
        // Must stop the test on a mismatch: the loop below indexes the library's parameter array
        // by the table's count and could run past its end.
        ASSERT_EQ(static_cast<std::size_t>(function->cParams), method.params.size());

        // GetNames puts the method's name first and its parameters after it, hence one extra slot
        // and the i + 1 below. A method with two parameters needs three.
        std::vector<BSTR> names(method.params.size() + 1);
        UINT found = 0;
        ASSERT_EQ(interfaceInfo->GetNames(function->memid, names.data(), static_cast<UINT>(names.size()), &found),
                  S_OK);
        ASSERT_EQ(found, names.size());
        EXPECT_EQ(Text(names[0]), method.name);
        for (std::size_t i = 0; i < method.params.size(); ++i) {
            const qvarnex::ParamInfo& p = method.params[i];
            EXPECT_EQ(Text(names[i + 1]), p.name);
            const ELEMDESC& given = function->lprgelemdescParam[i];
            const TypeShape shape = ShapeOf(p);
            EXPECT_EQ(given.tdesc.vt, shape.vt) << p.name;
            if (shape.vt == VT_PTR) {
                const TYPEDESC* pointee = given.tdesc.lptdesc;
                // Stops before a null description would be dereferenced in the next check.
                ASSERT_NE(pointee, nullptr) << p.name;
                EXPECT_EQ(pointee->vt, shape.pointee) << p.name;
                // A SAFEARRAY keeps its element type one level further down, in its own lptdesc.
                if (shape.pointee == VT_SAFEARRAY) {
                    ASSERT_NE(pointee->lptdesc, nullptr) << p.name;
                    EXPECT_EQ(pointee->lptdesc->vt, shape.element) << p.name;
                }
            }
            // The mask drops other flags a parameter may carry, such as the return value mark; the
            // table's shape knows only the direction.
            EXPECT_EQ(given.paramdesc.wParamFlags & (PARAMFLAG_FIN | PARAMFLAG_FOUT), shape.direction) << p.name;
        }

        BSTR help = nullptr;
        ASSERT_EQ(interfaceInfo->GetDocumentation(function->memid, nullptr, &help, nullptr, nullptr), S_OK);
        EXPECT_EQ(Text(help), method.helpString);
        // Released last, because memid and the parameter descriptions are read from it up to here.
        interfaceInfo->ReleaseFuncDesc(function);
    }
}

TEST_F(TypeLibrary, TheObjectOffersItAndResolvesNamesAsItDoes)
{
    ComPtr<qvarnex::IQueryVireo> object;
    ASSERT_EQ(CoCreateInstance(qvarnex::CLSID_QueryVireo, nullptr, CLSCTX_INPROC_SERVER, qvarnex::IID_IQueryVireo,
                               object.ReceiveVoid()),
              S_OK)
        << "registered by qvarnex register";
    UINT count = 0;
    ASSERT_EQ(object->GetTypeInfoCount(&count), S_OK);
    // An IDispatch object reports 1 when it offers type information and 0 when it does not.
    EXPECT_EQ(count, 1u);
    ComPtr<ITypeInfo> offered;
    ASSERT_EQ(object->GetTypeInfo(0, 0, offered.Receive()), S_OK);
    TYPEATTR* type = nullptr;
    ASSERT_EQ(offered->GetTypeAttr(&type), S_OK);
    EXPECT_TRUE(IsEqualGUID(type->guid, qvarnex::IID_IQueryVireo));
    offered->ReleaseTypeAttr(type);

    for (const qvarnex::MethodInfo& method : qvarnex::kMethods) {
        std::vector<std::wstring> wide{sys::Widen(std::string(method.name))};
        for (const qvarnex::ParamInfo& p : method.params) wide.push_back(sys::Widen(std::string(p.name)));
        // The pointers are taken only after wide is complete: a growing vector moves its strings,
        // and short strings keep their text inside the object, so earlier pointers could dangle.
        std::vector<LPOLESTR> names;
        for (std::wstring& w : wide) names.push_back(w.data());
        // Both start as zeros and would be equal if neither call wrote to them, so the S_OK checks
        // below are needed as well.
        std::vector<DISPID> fromTable(names.size()), fromLibrary(names.size());
        // The method's name comes first and its parameter names follow. A parameter resolves to
        // its position, so a method with two of them gives its DISPID, then 0 and 1.
        EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names.data(), static_cast<UINT>(names.size()), 0, fromTable.data()),
                  S_OK);
        EXPECT_EQ(offered->GetIDsOfNames(names.data(), static_cast<UINT>(names.size()), fromLibrary.data()), S_OK);
        EXPECT_EQ(fromTable, fromLibrary) << method.name;
    }
}

}  // namespace
}  // namespace qv::test
