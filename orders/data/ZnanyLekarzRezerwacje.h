#pragma once

#include <QString>
#include <functional>
#include <memory>

// Cancelling a booking made on the online doctor-booking platform, as the orders module needs it
// when an order booked there is deleted: the platform's client TdmZnanyLekarz, or what a test puts
// in its place through the factory. A failed cancel leaves the decision to the person deleting.
class IZnanyLekarzRezerwacje {
public:
    virtual ~IZnanyLekarzRezerwacje() = default;

    // Cancels the booking of the doctor at the unit; true when the platform confirms.
    virtual bool DeleteDoctorBook(int lekarz, int zaklad, int rezerwacja) = 0;
    // The platform's answer to the last call: its response code and text.
    virtual QString ResponseCode() const = 0;
    virtual QString ResponseText() const = 0;

    // The factory of the client; empty: the platform's own client.
    static std::function<std::unique_ptr<IZnanyLekarzRezerwacje>()>& Factory() {
        static std::function<std::unique_ptr<IZnanyLekarzRezerwacje>()> factory;
        return factory;
    }
};
