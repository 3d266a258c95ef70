#pragma once

#include <QString>

class KvnDataSet;

// Polish letters of texts kept inside a memo column. A dataset that translates its own texts
// (a client dataset on a "DOS" database) hands the column over already translated; only past
// any other source do the memo datasets translate, and only when the stored-text encoding is
// "DOS" (TranslatePolish decides that). Translating twice would spoil the letters: the mapping
// is not idempotent.
bool KvnSourceTranslatesText(const KvnDataSet* source);
// towards code page 852 (toStorage) or back, unless the source translates itself.
QString KvnMemoTextTranslate(const KvnDataSet* source, const QString& text, bool toStorage);
