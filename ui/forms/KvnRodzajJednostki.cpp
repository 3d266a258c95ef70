#include "ui/forms/KvnRodzajJednostki.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"

#include <utility>

void PrawaRodzajuJednostki(TKvnParamList& AParams, const QString& ARodzaj) {
    const QString sekcja = QStringLiteral("USERRIGHTS");
    const std::pair<QString, QString> wedlugRodzaju =
        ARodzaj == u"G"   ? std::pair{QStringLiteral("GABINETY"), QStringLiteral("P")}
        : ARodzaj == u"O" ? std::pair{QStringLiteral("ODDZIALY"), QStringLiteral("O")}
        : ARodzaj == u"Z" ? std::pair{QStringLiteral("ZABIEGI"), QStringLiteral("Z")}
        : ARodzaj == u"I" ? std::pair{QStringLiteral("WROTNII"), QStringLiteral("I")}
                          : std::pair{QString(), QString()};
    if (!wedlugRodzaju.first.isEmpty()) {
        AParams.WriteAsString(sekcja, QStringLiteral("ZAKLADKA"), wedlugRodzaju.first);
        AParams.WriteAsString(sekcja, QStringLiteral("TYPDOTYCZY"), wedlugRodzaju.second);
    }
    const TKvnProgram* program = TKvnProgram::Current();
    if (program && program->UserGroup.trimmed() == u"L")
        AParams.WriteAsString(sekcja, QStringLiteral("PRAWO"), QStringLiteral("WIZYTY"));
}

QString TylkoZBiezacejJednostki(const QString& ARodzaj) {
    if (ARodzaj == u"O")
        return QStringLiteral("Tylko z bieżącego oddziału");
    if (ARodzaj == u"I")
        return QStringLiteral("Tylko z bieżącej izby przyjęć");
    if (ARodzaj == u"G" || ARodzaj == u"Z")
        return QStringLiteral("Tylko z bieżącego gabinetu");
    return QStringLiteral("Tylko z bieżącej jednostki");
}
