#pragma once

#include "platform/core/KvnCurrency.h"

#include <QString>

class TKvnParamList;
class TKvnRecordField;

// Money read exactly where values come as doubles or texts. A NUMERIC column comes as the double
// nearest its four places, which rounds back to them without loss; texts read with either
// decimal mark; anything unreadable gives 0.
KvnCurrency AsCurrency(const TKvnRecordField& field);
KvnCurrency ReadAsCurrency(const TKvnParamList& list, const QString& section, const QString& key);
KvnCurrency TextAsCurrency(const QString& text);
