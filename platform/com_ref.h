// An owner of one reference to a COM interface, released with the owner.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include "platform/handles.h"

namespace platform {

template <typename Interface>
struct ComReferenceTraits {
    static Interface* invalid() { return nullptr; }
    static bool valid(Interface* v) { return v != nullptr; }
    static void close(Interface* v) { v->Release(); }
};

template <typename Interface>
class ComRef : public Owned<Interface*, ComReferenceTraits<Interface>> {
public:
    using Owned<Interface*, ComReferenceTraits<Interface>>::Owned;
    Interface* operator->() const { return this->get(); }
    Interface& operator*() const { return *this->get(); }
};

// The object's interface `iid`, or an empty owner when it has none.
template <typename Interface>
ComRef<Interface> QueryComInterface(IUnknown* object, REFIID iid) {
    Interface* found = nullptr;
    if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&found)))) return {};
    return ComRef<Interface>(found);
}

}  // namespace platform
