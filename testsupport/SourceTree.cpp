#include "testsupport/SourceTree.h"

#include <QDir>

namespace KvnSourceTree {

QString Path(const QString& relative) {
    return QDir(QStringLiteral(KVN_SOURCE_TREE)).filePath(relative);
}

} // namespace KvnSourceTree
