// The interface's argument conversion: a late-bound call of any of the 40
// methods with arguments of every VARIANT type, by value, by reference and as
// SAFEARRAYs of any shape, handed to a session without a case. Whatever the
// types, Invoke must answer without touching memory it was not given, and
// everything it hands back must be freed once.
//
// The input: a method byte, then per argument a type byte, a form byte
// (by reference, array) and the bytes of its value. C arrays are given as
// SAFEARRAYs only: by reference to a first element they carry no length, and
// the caller answers for it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "qv/platform/bstr.h"
#include "qv/platform/safe_array.h"
#include "qv/platform/system.h"
#include "qv/platform/variant.h"
#include "qv/server/com_server.h"
#include "qvarnex/query_vireo.h"
#include "qvarnex/type_library.h"
#include "support/invoke_only_dispatch.h"

namespace {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    template <class T>
    T Value()
    {
        T value{};
        std::uint8_t raw[sizeof(T)] = {};
        for (std::uint8_t& b : raw) b = Byte();
        std::memcpy(&value, raw, sizeof(T));
        return value;
    }
    std::string Text()
    {
        const std::size_t length = Byte() % 24;
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(Byte());
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

// An object that answers nothing, for the object parameters.
class Nobody final : public qv::test::InvokeOnlyDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override
    {
        if (result) VariantInit(result);
        return S_OK;
    }
};
Nobody nobody;

constexpr VARTYPE kTypes[] = {VT_EMPTY, VT_NULL,     VT_I2,    VT_I4,   VT_R4,      VT_R8,      VT_DATE,
                              VT_BSTR,  VT_DISPATCH, VT_ERROR, VT_BOOL, VT_VARIANT, VT_UNKNOWN, VT_I1,
                              VT_UI1,   VT_UI2,      VT_UI4,   VT_I8,   VT_UI8,     VT_INT,     VT_UINT};

// The arguments of one call and everything they own, freed after the call.
class Arguments {
public:
    void Add(Bytes& in, const qvarnex::ParamInfo& param)
    {
        const VARIANT v = Make(in, param, 0);
        values_.push_back(v);
        if (!(v.vt & VT_BYREF)) owned_.push_back(qv::Variant::Adopt(v));
    }
    std::vector<VARIANT> Reversed() const { return {values_.rbegin(), values_.rend()}; }

private:
    // What a by-reference argument points at. A text or an array the call
    // replaces is the caller's to free, the one it held before as well.
    struct Slot {
        VARTYPE type = VT_EMPTY;
        union {
            std::int64_t integer;
            double real;
            BSTR text;
            SAFEARRAY* array;
            IDispatch* object;
        } value = {};
        qv::Bstr originalText;
        qv::SafeArray originalArray;
        ~Slot()
        {
            if (type == VT_BSTR && value.text != originalText.Get()) qv::Bstr::Adopt(value.text).Reset();
            if ((type & VT_ARRAY) && value.array != originalArray.Get()) qv::SafeArray::Adopt(value.array).Reset();
        }
    };

    static bool IsCArray(const qvarnex::ParamInfo& p)
    {
        using K = qvarnex::ParamKind;
        return p.kind == K::CArrayIn || p.kind == K::CArrayInOut || p.kind == K::BstrArrayIn;
    }

    SAFEARRAY* MakeArray(Bytes& in, VARTYPE type)
    {
        SAFEARRAYBOUND bounds[3];
        const UINT dims = 1 + in.Byte() % 3;
        for (UINT d = 0; d < dims; ++d) bounds[d] = {static_cast<ULONG>(in.Byte() % 6), in.Value<LONG>()};
        SAFEARRAY* array = SafeArrayCreate(type, dims, bounds);
        if (!array || dims != 1) return array;
        for (ULONG i = 0; i < bounds[0].cElements; ++i) {
            LONG index = static_cast<LONG>(static_cast<std::int64_t>(bounds[0].lLbound) + i);
            if (type == VT_BSTR) {
                SafeArrayPutElement(array, &index, qv::Bstr(in.Text()).Get());  // stores a copy
            } else if (type == VT_VARIANT) {
                VARIANT v;
                VariantInit(&v);
                v.vt = VT_I4;
                v.lVal = in.Value<LONG>();
                SafeArrayPutElement(array, &index, &v);
            } else if (type != VT_DISPATCH && type != VT_UNKNOWN) {
                std::uint64_t raw = in.Value<std::uint64_t>();
                SafeArrayPutElement(array, &index, &raw);
            }
        }
        return array;
    }

    void Fill(Bytes& in, VARIANT& v, VARTYPE type)
    {
        v.vt = type;
        switch (type) {
            case VT_BSTR:
                v.bstrVal = qv::sys::ToBstr(in.Text());
                break;
            case VT_DISPATCH:
            case VT_UNKNOWN:
                v.pdispVal = in.Byte() % 2 ? &nobody : nullptr;
                if (v.pdispVal) v.pdispVal->AddRef();
                break;
            case VT_VARIANT:
                v.vt = VT_I4;  // a VARIANT by value holds no VARIANT
                v.lVal = in.Value<LONG>();
                break;
            default:
                v.llVal = in.Value<std::int64_t>();
                break;
        }
    }

    VARIANT Make(Bytes& in, const qvarnex::ParamInfo& param, int depth)
    {
        VARTYPE type = kTypes[in.Byte() % std::size(kTypes)];
        const std::uint8_t form = in.Byte();
        bool byRef = form & 1, array = (form & 2) || (IsCArray(param) && byRef);
        VARIANT v;
        VariantInit(&v);
        if (type == VT_VARIANT && byRef && !array && depth == 0) {
            inner_.push_back(qv::Variant::Adopt(Make(in, param, 1)));
            v.vt = VT_BYREF | VT_VARIANT;
            v.pvarVal = inner_.back().InOut();
            return v;
        }
        if (type == VT_VARIANT && !array) type = VT_I4;
        if (array) {
            if (type == VT_EMPTY || type == VT_NULL) type = VT_I4;
            // An array in a VARIANT that an out-array parameter receives would be
            // replaced and not freed: the caller passes an empty one.
            if (depth > 0 && param.kind == qvarnex::ParamKind::SafeArrayOut) return v;
            SAFEARRAY* made = MakeArray(in, type);
            if (!byRef) {
                v.vt = VT_ARRAY | type;
                v.parray = made;
                return v;
            }
            slots_.emplace_back();
            Slot& s = slots_.back();
            s.type = VT_ARRAY | type;
            s.originalArray = qv::SafeArray::Adopt(made);
            s.value.array = made;
            v.vt = VT_BYREF | VT_ARRAY | type;
            v.pparray = &s.value.array;
            return v;
        }
        if (!byRef) {
            Fill(in, v, type);
            return v;
        }
        slots_.emplace_back();
        Slot& s = slots_.back();
        s.type = type;
        if (type == VT_BSTR) {
            s.originalText = qv::Bstr(in.Text());
            s.value.text = s.originalText.Get();
        } else if (type == VT_DISPATCH || type == VT_UNKNOWN) s.value.object = in.Byte() % 2 ? &nobody : nullptr;
        else s.value.integer = in.Value<std::int64_t>();
        v.vt = VT_BYREF | type;
        v.byref = in.Byte() % 16 == 0 ? nullptr : static_cast<void*>(&s.value);
        return v;
    }

    std::vector<VARIANT> values_;  // as passed; the values they own are in owned_
    std::vector<qv::Variant> owned_;
    std::deque<qv::Variant> inner_;  // what by-reference VARIANTs point at
    std::deque<Slot> slots_;
};

struct Setup {
    Setup()
    {
        qv::sys::SetEnv("QVARNEX_REGISTRY", qv::sys::TempPath() + "qv-fuzz-no-registry.reg");
        qv::sys::SetMessageBoxHandler([](const qv::sys::MessageBoxRequest&) { return qv::sys::MessageAnswer::Ok; });
        qv::sys::SetFolderBrowserHandler([](const std::string&) { return std::string(); });
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setup setup;
    Bytes in(data, size);
    const qvarnex::MethodInfo& method = qvarnex::kMethods[in.Byte() % std::size(qvarnex::kMethods)];
    std::size_t count = method.params.size();
    if (in.Byte() == 0xFF) count = in.Byte() % 24;  // now and then a wrong number of arguments
    static const qvarnex::ParamInfo extra{"extra", qvarnex::ParamKind::BstrIn};
    Arguments args;
    for (std::size_t k = 0; k < count; ++k) args.Add(in, k < method.params.size() ? method.params[k] : extra);
    std::vector<VARIANT> reversed = args.Reversed();
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};

    IDispatch* object = nullptr;
    if (FAILED(qv::server::CreateQueryVireo(nullptr, IID_IDispatch, reinterpret_cast<void**>(&object)))) return 0;
    qv::Variant result;
    UINT argErr = 0;
    object->Invoke(method.dispid, IID_NULL, 0, DISPATCH_METHOD, &params, result.Receive(), nullptr, &argErr);
    object->Release();
    return 0;
}
