#include "registers/patients/dPacjenciKarty.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/FinFuncWorkdays.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "orders/laboratory/dLaboratorium.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"

namespace {

void Pole(KvnDataSet& d, const char* name, KvnFieldType type, int size = 0) {
    d.AddField(QString::fromLatin1(name), type, size, KvnFieldKind::Calculated);
}

KvnField& F(KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name));
}

void Ustaw(KvnDataSet& d, const char* name, const QString& value) {
    KvnField& field = F(d, name);
    field.SetAsString(field.Size() > 0 ? value.left(field.Size()) : value);
}

QString Data(const QDateTime& value) {
    const TKvnProgram* program = TKvnProgram::Current();
    QString format =
        program ? program->Formats.ReadAsString(QStringLiteral("Display"), QStringLiteral("DateFormat"))
                : QString();
    if (format.isEmpty())
        format = QStringLiteral("dd/mm/yyyy");
    return KvnFormat::FormatDateTime(format, value);
}

bool Wolny(const QDate& day) {
    return LiczbaDniRoboczych(day, day) == 0;
}

} // namespace

void DodajPolaKart(KvnDataSet& karty, KvnDataSet& skladniki, KvnDataSet& szczepienia) {
    Pole(karty, "Nazwa", KvnFieldType::String, 40);
    Pole(karty, "Zestaw", KvnFieldType::String, 10);
    Pole(karty, "Zestaw_rej", KvnFieldType::String, 10);
    Pole(karty, "OpisKarty", KvnFieldType::String, 80);
    Pole(karty, "UwagiKarty", KvnFieldType::String, 4000);
    Pole(skladniki, "OpisTypu", KvnFieldType::String, 30);
    Pole(skladniki, "OpisGabinetu", KvnFieldType::String, 80);
    Pole(skladniki, "OpisProcedury", KvnFieldType::String, 120);
    Pole(skladniki, "NaKiedy", KvnFieldType::DateTime);
    Pole(skladniki, "Wykonano", KvnFieldType::DateTime);
    Pole(szczepienia, "OpisTerminu", KvnFieldType::String, 30);
    Pole(szczepienia, "OpisWykonania", KvnFieldType::String, 100);
}

void KartaPacjentaOblicz(KvnDataSet& d) {
    QString nazwa;
    auto query = NewQuery();
    if (F(d, "DEFINICJA").AsInteger() > 0 &&
        Czytaj(*query,
               QStringLiteral(
                   "SELECT Nazwa, Zestaw, Zestaw_rej, Uwagi FROM DEFINICJE_KART_PACJENTA WHERE Klucz = :k"),
               F(d, "DEFINICJA").AsInteger())) {
        nazwa = Tekst(*query, "NAZWA");
        Ustaw(d, "Nazwa", nazwa);
        Ustaw(d, "Zestaw", Tekst(*query, "ZESTAW"));
        Ustaw(d, "Zestaw_rej", Tekst(*query, "ZESTAW_REJ"));
        Ustaw(d, "UwagiKarty", Tekst(*query, "UWAGI"));
    }
    QString okres = Data(F(d, "DATA_OD").AsDateTime());
    if (!F(d, "DATA_DO").IsNull())
        okres += QStringLiteral(" - ") + Data(F(d, "DATA_DO").AsDateTime());
    Ustaw(d, "OpisKarty", nazwa + QStringLiteral(" (") + okres + QLatin1Char(')'));
}

void SkladnikiKartyPacOblicz(KvnDataSet& d, TdmLaboratorium* ALab) {
    static const QHash<QString, QString> typy = {{QStringLiteral("DB"), QStringLiteral("Badanie lekarskie")},
                                                 {QStringLiteral("DG"), QStringLiteral("Diagnostyka")},
                                                 {QStringLiteral("DL"), QStringLiteral("Laboratorium")},
                                                 {QStringLiteral("DA"), QStringLiteral("Zabieg")},
                                                 {QStringLiteral("DI"), QStringLiteral("Inne")}};
    const QString typ = F(d, "TYP").AsString().trimmed();
    Ustaw(d, "OpisTypu", typy.value(typ));
    const int gabinet = F(d, "GABINET").AsInteger();
    auto query = NewQuery();
    if (gabinet > 0)
        Ustaw(d, "OpisGabinetu", OpisObiektuZapytaniem(*query, QStringLiteral("M"), gabinet));
    const int procedura = F(d, "PROCEDURA").AsInteger();
    if (typ == QLatin1String("DL")) {
        if (ALab)
            Ustaw(d, "OpisProcedury", ALab->NazwyWybranychProcedur(F(d, "LABORATORIUM").AsString(), false));
    } else if (procedura > 0 &&
               Czytaj(*query, QStringLiteral("SELECT Nazwa FROM Procedury WHERE Klucz = :k"), procedura)) {
        Ustaw(d, "OpisProcedury", Tekst(*query, "NAZWA"));
    }
    const int zlecenie = F(d, "ZLECENIE").AsInteger();
    if (zlecenie > 0 &&
        Czytaj(*query, QStringLiteral("SELECT Na_kiedy FROM Zlecenia WHERE Klucz = :k"), zlecenie))
        F(d, "NaKiedy").SetAsVariant(query->FieldByName(QStringLiteral("NA_KIEDY")).Value());
    const QString wykonanie = F(d, "WYKONANIE").AsString().trimmed();
    if (wykonanie.isEmpty() || wykonanie == QLatin1String("0"))
        return;
    bool found = false;
    if (typ == QLatin1String("DB") || typ == QLatin1String("DG") || typ == QLatin1String("DA")) {
        found = Czytaj(*query, QStringLiteral("SELECT Prz_data FROM RuchPrzychodni WHERE Id_NFZ = :w"),
                       wykonanie);
    } else if (typ == QLatin1String("DL")) {
        query->SQL = {
            QStringLiteral("SELECT Prz_data FROM RuchLaboratorium WHERE Zlecenie = :z AND Pobyt = :p")};
        query->Params = {zlecenie, wykonanie.toInt()};
        query->Open();
        found = !query->IsEmpty();
    }
    if (found)
        F(d, "Wykonano").SetAsVariant(query->FieldByName(QStringLiteral("PRZ_DATA")).Value());
}

void SzczepieniaOblicz(KvnDataSet& d) {
    Ustaw(d, "OpisTerminu",
          OpisWiekuZycia(F(d, "ROK").AsInteger(), F(d, "MIESIAC").AsInteger(), F(d, "DZIEN").AsInteger()));
    const KvnField& wykonano = F(d, "H_DATA");
    if (wykonano.IsNull() || wykonano.AsDateTime().date() <= QDate(1899, 12, 30))
        return;
    Ustaw(d, "OpisWykonania",
          Data(wykonano.AsDateTime()) + QStringLiteral("  ") + F(d, "NAZWISKO").AsString().trimmed() +
              QLatin1Char(' ') + F(d, "IMIE").AsString().trimmed() + QStringLiteral(", ") +
              F(d, "Z_NAZWA").AsString().trimmed());
}

QDateTime TerminSkladnika(const QDateTime& start, int lata, int miesiace, int dni) {
    QDateTime termin = start;
    termin.setDate(termin.date().addMonths(lata * 12).addMonths(miesiace).addDays(dni));
    while (Wolny(termin.date()))
        termin.setDate(termin.date().addDays(1));
    return termin;
}
