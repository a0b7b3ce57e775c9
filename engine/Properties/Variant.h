#pragma once

#include <memory>

namespace vesk
{

// A value of any type, held through a shared pointer so that copies are cheap and share the value.
class Variant
{
public:
    Variant() = default;

    template <typename T> static Variant of(T value)
    {
        Variant v;
        v.holder = std::make_shared<Holder<T>>(std::move(value));
        return v;
    }

    bool isEmpty() const { return holder == nullptr; }

    // The held value when it was stored as a T, else null.
    template <typename T> const T* get() const
    {
        const auto* typed = dynamic_cast<const Holder<T>*>(holder.get());
        return typed != nullptr ? &typed->value : nullptr;
    }

private:
    struct HolderBase
    {
        virtual ~HolderBase() = default;
    };
    template <typename T> struct Holder : HolderBase
    {
        explicit Holder(T v) : value(std::move(v)) {}
        T value;
    };

    std::shared_ptr<HolderBase> holder;
};

} // namespace vesk
