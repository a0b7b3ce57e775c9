#pragma once

namespace vesk
{

/** Maps values onto the linear scale on which an axis places them, and back. */
class BaseValueMapping
{
public:
    virtual ~BaseValueMapping() = default;

    /** Position of value on the linear scale. */
    virtual double forward(double value) const = 0;

    /** Value at a position of the linear scale. */
    virtual double inverse(double position) const = 0;

    /** Whether negative values are drawn as mirrored positive ones. */
    virtual bool needsMirroredNegatives() const { return false; }
};

/** The mapping that places every value at its own position. */
class IdentityValueMapping : public BaseValueMapping
{
public:
    double forward(double value) const override { return value; }
    double inverse(double position) const override { return position; }
};

} // namespace vesk
