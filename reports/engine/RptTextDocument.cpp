#include "reports/engine/RptTextDocument.h"

QVariant RptTextDocument::loadResource(int, const QUrl&) {
    return {};
}
