#include "framework/memodata/KvnMemoText.h"

#include "framework/text/KvnFunc.h"
#include "platform/data/KvnDataSet.h"

bool KvnSourceTranslatesText(const KvnDataSet* source) {
    return source && source->TranslatesStoredText();
}

QString KvnMemoTextTranslate(const KvnDataSet* source, const QString& text, bool toStorage) {
    if (KvnSourceTranslatesText(source))
        return text;
    return TranslatePolish(text, toStorage);
}
