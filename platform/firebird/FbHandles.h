#pragma once

#include <memory>

// Owning pointers to objects of the client library: reference-counted interfaces are released,
// disposable ones (status, parameter-block builders) disposed.
struct FbReleaser {
    template <typename T> void operator()(T* object) const {
        if (object)
            object->release();
    }
};

struct FbDisposer {
    template <typename T> void operator()(T* object) const {
        if (object)
            object->dispose();
    }
};

template <typename T> using FbRef = std::unique_ptr<T, FbReleaser>;
template <typename T> using FbOwned = std::unique_ptr<T, FbDisposer>;
