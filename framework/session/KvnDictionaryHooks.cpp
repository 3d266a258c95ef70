#include "framework/session/KvnDictionaryHooks.h"

TKvnDictionaryHooks& TKvnDictionaryHooks::Current() {
    static TKvnDictionaryHooks hooks;
    return hooks;
}
