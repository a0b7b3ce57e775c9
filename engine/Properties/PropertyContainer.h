#pragma once

#include "engine/Properties/Variant.h"

#include <list>
#include <map>
#include <string>

namespace vesk
{

// Base of objects that can carry named, typed properties beside their own members. The engine
// processors derive it; none of them stores properties today.
class PropertyContainer
{
public:
    struct PropertyEntry
    {
        int id = 0;
        std::string name;
    };

    PropertyContainer() = default;
    PropertyContainer(const PropertyContainer&) = default;
    PropertyContainer& operator=(const PropertyContainer&) = default;
    virtual ~PropertyContainer() = default;

    // Hook for subclasses that react to a property change; the base does nothing.
    virtual void onPropertyChanged(int propertyId, const Variant& value)
    {
        (void)propertyId;
        (void)value;
    }

protected:
    std::list<PropertyEntry> propertyEntries;
    std::map<int, Variant> properties;
};

} // namespace vesk
