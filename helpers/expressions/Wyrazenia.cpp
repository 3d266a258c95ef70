#include "helpers/expressions/Wyrazenia.h"

#include "helpers/expressions/WyrazeniaPuste.h"

namespace {

TWyrazeniaFactory& Factory() {
    static TWyrazeniaFactory factory;
    return factory;
}

} // namespace

void RejestrujWyrazenia(TWyrazeniaFactory factory) {
    Factory() = std::move(factory);
}

std::unique_ptr<IWyrazenia> UtworzWyrazenia() {
    if (Factory())
        if (auto module = Factory()())
            return module;
    return std::make_unique<TWyrazeniaPuste>();
}
