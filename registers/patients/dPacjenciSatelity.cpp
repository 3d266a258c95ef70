#include "registers/patients/dPacjenciSatelity.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFunc.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

void Pole(KvnDataSet& d, const char* name, KvnFieldType type, int size = 0, const QString& format = {}) {
    KvnField* field = d.AddField(QString::fromLatin1(name), type, size, KvnFieldKind::Calculated);
    if (!format.isEmpty())
        field->SetDisplayFormat(format);
}

KvnField& F(KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name));
}

QString Parametr(const QString& section, const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Params.ReadAsString(section, key) : QString();
}

QString Czas(const QDateTime& value) {
    return KvnFormat::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), value);
}

QString Opis(const char* kind, int key) {
    return key > 0 ? OpisObiektu(QString::fromLatin1(kind), key) : QString();
}

} // namespace

void DodajPolaSatelitow(KvnDataSet& poradnie, KvnDataSet& uprawnienia, KvnDataSet& apKolce,
                        KvnDataSet& pomiary, KvnDataSet& eRozliczenia, KvnDataSet& odpowiedzi) {
    Pole(poradnie, "OpisZakladu", KvnFieldType::String, 80);
    Pole(uprawnienia, "OpisUprawnienia", KvnFieldType::String, 200);
    Pole(apKolce, "OpisRodzaju", KvnFieldType::String, 30);
    Pole(apKolce, "OpisZakladu", KvnFieldType::String, 60);
    Pole(pomiary, "OpisCzasu", KvnFieldType::String, 20);
    for (const char* name : {"Skurczowe", "Rozkurczowe", "Puls", "CukierWeKrwi"})
        Pole(pomiary, name, KvnFieldType::Integer);
    Pole(pomiary, "Arytmia", KvnFieldType::String, 10);
    Pole(pomiary, "OpisAutomatu", KvnFieldType::String, 10);
    Pole(pomiary, "Temperatura", KvnFieldType::Float, 0, QStringLiteral("##0.0"));
    Pole(pomiary, "Masa", KvnFieldType::Float, 0, QStringLiteral("##0.0"));
    Pole(pomiary, "Wzrost", KvnFieldType::Float, 0, QStringLiteral("##0"));
    Pole(pomiary, "BMI", KvnFieldType::Float, 0, QStringLiteral("##0.00"));
    Pole(pomiary, "Obserwacje", KvnFieldType::String, 2000);
    Pole(pomiary, "OpisRodzaju", KvnFieldType::String, 25);
    Pole(pomiary, "KtoUtworzyl", KvnFieldType::String, 3);
    Pole(pomiary, "NazwImieUtworzyl", KvnFieldType::String, 120);
    Pole(pomiary, "Tyton", KvnFieldType::String, 3);
    Pole(eRozliczenia, "Opis", KvnFieldType::String, 120);
    Pole(eRozliczenia, "Faktura", KvnFieldType::String, 25);
    Pole(eRozliczenia, "Anulowano", KvnFieldType::String, 1);
    Pole(eRozliczenia, "OpisPacjenta", KvnFieldType::String, 60);
    Pole(odpowiedzi, "Opis_cwu", KvnFieldType::String, 50);
}

void PacjenciPoradniLicz(KvnDataSet& d) {
    F(d, "OpisZakladu").SetAsString(Opis("M", F(d, "ZAKLAD").AsInteger()).left(80));
}

void UprawnieniaLicz(KvnDataSet& d) {
    F(d, "OpisUprawnienia")
        .SetAsString(Parametr(QStringLiteral("Uprawnienia_PO"), F(d, "UPRAWNIENIE_PO").AsString().trimmed())
                         .left(200));
}

void ApKolceLicz(KvnDataSet& d) {
    static const char* const opisy[] = {"Do kolejki", "Zmiana terminu", "Wykonanie", "Rezygnacja",
                                        "Synchronizacja"};
    const int rodzaj = F(d, "RODZAJ").AsInteger();
    F(d, "OpisRodzaju")
        .SetAsString(rodzaj >= 1 && rodzaj <= 5 ? QString::fromUtf8(opisy[rodzaj - 1]) : QString());
    const int zlecenie = F(d, "ZLECENIE").AsInteger();
    if (zlecenie <= 0)
        return;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto nazwa =
        db.QuickExecSQL(*query,
                        {QStringLiteral("SELECT Z.Nazwa FROM Zlecenia L"),
                         QStringLiteral("JOIN Zaklady Z ON Z.Klucz = L.Wyk_zaklad WHERE L.Klucz = :k")},
                        {zlecenie}, QStringLiteral("NAZWA"));
    F(d, "OpisZakladu").SetAsString(nazwa ? TranslatePolish(nazwa->AsString(), false).left(60) : QString());
}

void PomiaryLicz(KvnDataSet& d) {
    static const QHash<QString, QString> rodzaje = {
        {QStringLiteral("OBS"), QStringLiteral("Obserwacje")},
        {QStringLiteral("PCK"), QStringLiteral("Ciśnienie krwi")},
        {QStringLiteral("CKR"), QStringLiteral("Cukier we krwi")},
        {QStringLiteral("TMP"), QStringLiteral("Temperatura")},
        {QStringLiteral("MSA"), QStringLiteral("Masa i wzrost")},
        {QStringLiteral("TYT"), QStringLiteral("Palenie tytoniu")}};
    F(d, "OpisCzasu").SetAsString(Czas(F(d, "CZAS").AsDateTime()));
    const QString automat = F(d, "AUTOMAT").AsString().trimmed().toUpper();
    F(d, "OpisAutomatu")
        .SetAsString(automat == QLatin1String("T") || automat == QLatin1String("1")
                         ? QStringLiteral("Odczyt")
                         : QStringLiteral("Ręcznie"));
    const bool pacjent = F(d, "UPACJENTA").AsInteger() != 0;
    F(d, "KtoUtworzyl").SetAsString(pacjent ? QStringLiteral("Pac") : QStringLiteral("L/P"));
    const QString rodzaj = F(d, "RODZAJ").AsString().trimmed();
    F(d, "OpisRodzaju").SetAsString(rodzaje.value(rodzaj));
    F(d, "NazwImieUtworzyl")
        .SetAsString(pacjent ? Opis("C", F(d, "PACJENT").AsInteger())
                             : Opis("P", F(d, "UTWORZYL").AsInteger()) + QStringLiteral(", ") +
                                   Opis("M", F(d, "ZAKLAD").AsInteger()));
    const QString dane = F(d, "DANE").AsString();
    if (dane.trimmed().isEmpty())
        return;
    const QJsonObject json = QJsonDocument::fromJson(dane.toUtf8()).object();
    const auto liczba = [&json](const char* key) {
        const QJsonValue value = json.value(QString::fromLatin1(key));
        return value.isDouble() ? int(value.toDouble()) : value.toString().trimmed().toInt();
    };
    const auto rzeczywista = [&json](const char* key, bool& ok) {
        const QJsonValue value = json.value(QString::fromLatin1(key));
        ok = true;
        if (value.isDouble())
            return value.toDouble();
        return value.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    };
    if (rodzaj == QLatin1String("OBS")) {
        F(d, "Obserwacje").SetAsString(json.value(QStringLiteral("obserwacja")).toString());
    } else if (rodzaj == QLatin1String("PCK")) {
        F(d, "Skurczowe").SetAsInteger(liczba("skurczowe"));
        F(d, "Rozkurczowe").SetAsInteger(liczba("rozkurczowe"));
        F(d, "Puls").SetAsInteger(liczba("puls"));
        if (json.value(QStringLiteral("arytmia")).toString() == QLatin1String("T"))
            F(d, "Arytmia").SetAsString(QStringLiteral("Arytmia"));
    } else if (rodzaj == QLatin1String("CKR")) {
        F(d, "CukierWeKrwi").SetAsInteger(liczba("cukier"));
    } else if (rodzaj == QLatin1String("TMP")) {
        bool ok = false;
        const double t = rzeczywista("temperatura", ok);
        if (ok)
            F(d, "Temperatura").SetAsFloat(t);
    } else if (rodzaj == QLatin1String("MSA")) {
        bool okMasa = false;
        bool okWzrost = false;
        const double masa = rzeczywista("masa", okMasa);
        const double wzrost = rzeczywista("wzrost", okWzrost);
        if (okMasa)
            F(d, "Masa").SetAsFloat(masa);
        if (okWzrost)
            F(d, "Wzrost").SetAsFloat(wzrost);
        if (okMasa && okWzrost && wzrost > 0)
            F(d, "BMI").SetAsFloat(masa / (wzrost * wzrost / 10000));
    } else if (rodzaj == QLatin1String("TYT")) {
        const QString kod = json.value(QStringLiteral("tyton")).toString();
        F(d, "Tyton").SetAsString(kod.left(3));
        F(d, "Obserwacje").SetAsString(Parametr(QStringLiteral("POZ_tyton"), kod));
    }
}

void ERozliczeniaLicz(KvnDataSet& d) {
    const QString dzialanie = F(d, "DZIALANIE").AsString().trimmed();
    const QString okres = QStringLiteral("%1.%2")
                              .arg(F(d, "MIESIAC").AsInteger(), 2, 10, QChar(u'0'))
                              .arg(F(d, "ROK").AsInteger());
    QString opis;
    if (dzialanie == QLatin1String("CF_FRM")) {
        opis = QStringLiteral("Abonament miesięczny indywidualny : ") + okres;
    } else if (dzialanie == QLatin1String("CF_FRR")) {
        opis = QStringLiteral("Abonament miesięczny rodzinny : ") + okres;
    } else if (dzialanie == QLatin1String("CF_CZT")) {
        opis = QStringLiteral("Czat pacjenta : ") + Opis("P", F(d, "OSOBA").AsInteger());
    } else if (dzialanie == QLatin1String("CF_PWT")) {
        QString kiedy;
        const int zlecenie = F(d, "INNYKLUCZ").AsInteger();
        if (zlecenie > 0) {
            TdmDataBase& db = TdmDataBase::GlobalRequired();
            auto query = db.NewQuery();
            const auto value =
                db.QuickExecSQL(*query, {QStringLiteral("SELECT Na_kiedy FROM Zlecenia WHERE Klucz = :k")},
                                {zlecenie}, QStringLiteral("NA_KIEDY"));
            if (value)
                kiedy = Czas(value->AsDateTime());
        }
        opis = QStringLiteral("Za wizytę : ") + Opis("P", F(d, "OSOBA").AsInteger()) + QStringLiteral(" w ") +
               Opis("M", F(d, "ZAKLAD").AsInteger()) + QStringLiteral(" na ") + kiedy;
    } else if (dzialanie == QLatin1String("CF_CNN") || dzialanie == QLatin1String("CF_IND")) {
        opis = F(d, "NAZWA_CENY").AsString().trimmed();
    }
    const QString sposob = F(d, "SPOSOB").AsString().trimmed();
    if (sposob.isEmpty() || sposob == QLatin1String("I"))
        opis += QStringLiteral(" (PayU)");
    else if (sposob == QLatin1String("R"))
        opis += QStringLiteral(" (Rejestracja)");
    F(d, "Opis").SetAsString(opis.left(120));
    F(d, "Anulowano").SetAsString(sposob == QLatin1String("A") ? QStringLiteral("A") : QString());
    F(d, "OpisPacjenta").SetAsString(Opis("C", F(d, "PACJENT").AsInteger()).left(60));
    const int klucz = F(d, "KLUCZ").AsInteger();
    if (klucz <= 0)
        return;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(
        *query,
        {QStringLiteral("SELECT D.* FROM SpecyfikacjaFaktury S"),
         QStringLiteral("JOIN DokumentyKsiegowe D ON D.Klucz = S.Dokument WHERE S.ERozliczenie = :k")},
        {klucz});
    if (!query->IsEmpty())
        F(d, "Faktura").SetAsString(NumerDokumentuZRekordu(*query, false).left(25));
}

void OdpowiedziLicz(KvnDataSet& d) {
    const QString test = F(d, "TEST_CWU").AsString().trimmed();
    if (test.isEmpty()) {
        F(d, "Opis_cwu").SetAsString(QString());
        return;
    }
    const QString numer = F(d, "NR_OSW").IsNull() ? QString() : F(d, "NR_OSW").AsString();
    const QDateTime data = F(d, "DATA_CWU").AsDateTime();
    const QString format = TKvnProgram::Current() ? DisplayDateFormat() : QString();
    const QString dzien =
        format.isEmpty() ? KvnFormat::DateToText(data.date()) : KvnFormat::FormatDateTime(format, data);
    F(d, "Opis_cwu").SetAsString((dzien + QStringLiteral(" : ") + OpisStatusuEWUS(test, numer)).left(50));
}
