#pragma once
#include <functional>
#include <string>

namespace m3
{

enum class PurchaseResult : unsigned char
{
    Success,
    Cancel,
    Failure
};

// The platform's store. A purchase is answered later, once, on the main thread; what it sells is credited only on
// Success.
class IStore
{
public:
    virtual ~IStore() = default;
    // product: the shop row's product kind; title and price: what the confirmation shows.
    virtual void Purchase(int product, const std::string& title, const std::string& price,
                          std::function<void(PurchaseResult)> onResult) = 0;
};

} // namespace m3
