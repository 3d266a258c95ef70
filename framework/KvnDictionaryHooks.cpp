#include "framework/KvnDictionaryHooks.h"

TKvnDictionaryHooks& TKvnDictionaryHooks::Current() {
    static TKvnDictionaryHooks hooks;
    return hooks;
}
