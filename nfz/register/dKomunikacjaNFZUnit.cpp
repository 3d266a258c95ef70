#include "nfz/register/dKomunikacjaNFZUnit.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFields.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFuncText.h"
#include "platform/core/KvnError.h"

#include <QRegularExpression>

namespace {

QString Slownik(const char* section, const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    if (program == nullptr || key.isEmpty()) {
        return {};
    }
    return program->Params.ReadAsString(QString::fromLatin1(section), key);
}

void UstawPole(TKvnFields& f, const char* name, const QString& value) {
    if (TKvnField* field = f.FindField(QString::fromLatin1(name))) {
        field->SetAsString(value);
    }
}

} // namespace

void KomunikacjaNFZOblicz(TKvnFields& AFields) {
    const TKvnField* miesiac = AFields.FindField(QStringLiteral("Miesiac"));
    const QString numerMiesiaca = miesiac != nullptr && !miesiac->AsString().isEmpty()
                                      ? QString::number(miesiac->AsInteger())
                                      : QString();
    UstawPole(AFields, "OpisTypu", Slownik("TypKomunikatuNFZ", Tekst(AFields, "Typ")));
    UstawPole(AFields, "OpisMiesiaca", Slownik("Miesiace", numerMiesiaca));
    const TKvnField* kierunek = AFields.FindField(QStringLiteral("Kierunek"));
    const bool wyslane = kierunek != nullptr && kierunek->AsString() == u"W";
    UstawPole(AFields, "OpisKierunku", wyslane ? QStringLiteral("Wysłane") : QStringLiteral("Odebrane"));
}

qint64 ZnormalizowaneIdSwiad(int pobyt, int wizyta) {
    QString wizytaTekst = PadLeft(QString::number(wizyta), 3, u'0');
    wizytaTekst = wizytaTekst.right(3);
    bool ok = false;
    const qint64 id = (QString::number(pobyt) + wizytaTekst).toLongLong(&ok);
    return ok ? id : 0;
}

int PobytIdSwiad(qint64 id) {
    return static_cast<int>(id / 1000);
}

int WizytaIdSwiad(qint64 id) {
    return static_cast<int>(id % 1000);
}

QStringList RodzajeDanychKomunikatu(const QString& ARodzajDanych) {
    static const QRegularExpression lista(QStringLiteral("^\\s*'[A-Z]'\\s*(,\\s*'[A-Z]'\\s*)*$"));
    static const QRegularExpression litera(QStringLiteral("'([A-Z])'"));
    if (!lista.match(ARodzajDanych).hasMatch()) {
        throw EKvnError(QStringLiteral("Błędny rodzaj danych komunikatu : ") + ARodzajDanych);
    }
    QStringList rodzaje;
    for (const QRegularExpressionMatch& m : litera.globalMatch(ARodzajDanych)) {
        rodzaje << m.captured(1);
    }
    return rodzaje;
}
