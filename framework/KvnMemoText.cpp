#include "framework/KvnMemoText.h"
#include "framework/KvnFunc.h"
#include "platform/data/KvnDataSet.h"

namespace {

// The translation hook is protected on the engine; a member pointer formed through a derived
// class reaches it on any dataset, with the virtual call of the dataset's own class.
struct TranslationProbe : KvnDataSet {
    static bool Translates(const KvnDataSet& dataSet) {
        constexpr auto hook = &TranslationProbe::TranslatesText;
        return (dataSet.*hook)();
    }
};

} // namespace

bool KvnSourceTranslatesText(const KvnDataSet* source) {
    return source && TranslationProbe::Translates(*source);
}

QString KvnMemoTextTranslate(const KvnDataSet* source, const QString& text, bool toStorage) {
    if (KvnSourceTranslatesText(source))
        return text;
    return TranslatePolish(text, toStorage);
}
