#include "registers/persons/dOsobyUnit.h"

#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFieldsRecord.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncDeletion.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"
#include "registers/lookups/ObliczeniaRejestru.h"

namespace {

const KvnFieldSpec kPolaOsob[] = {
    {"NazwImie", KvnFieldType::String, 50},        {"PoprawnyPesel", KvnFieldType::String, 1},
    {"Adres", KvnFieldType::String, 100},          {"AdresMsz", KvnFieldType::String, 80},
    {"AdresKoresp", KvnFieldType::String, 80},     {"NazwImieAdres", KvnFieldType::String, 150},
    {"OpisUrodzenia", KvnFieldType::String, 60},   {"OpisRodzajuNrPodatkowego", KvnFieldType::String, 60},
    {"SaZmianyOsobowe", KvnFieldType::Boolean, 0}, {"BladNiesprawnosci", KvnFieldType::String, 100},
    {"OpisGrupy", KvnFieldType::String, 25},       {"OpisGrupyProwizyjnej", KvnFieldType::String, 50},
};

const KvnFieldSpec kPolaOsobyNaDzien[] = {
    {"NazwImie", KvnFieldType::String, 50},      {"PoprawnyPesel", KvnFieldType::String, 1},
    {"Adres", KvnFieldType::String, 100},        {"AdresMsz", KvnFieldType::String, 80},
    {"AdresKoresp", KvnFieldType::String, 80},   {"NazwImieAdres", KvnFieldType::String, 150},
    {"OpisUrodzenia", KvnFieldType::String, 60}, {"OpisRodzajuNrPodatkowego", KvnFieldType::String, 60},
    {"PeselLubNip", KvnFieldType::String, 13},   {"OpisPeselLubNIP", KvnFieldType::String, 5},
    {"Rezydent", KvnFieldType::String, 1},       {"Nierezydent", KvnFieldType::String, 1},
};

QString Parametr(const QString& section, const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program && !key.isEmpty() ? program->Params.ReadAsString(section, key) : QString();
}

QString OpisUrodzenia(const QString& miejsce, const QDateTime& data) {
    const TKvnProgram* program = TKvnProgram::Current();
    QString picture =
        program ? program->Formats.ReadAsString(QStringLiteral("Display"), QStringLiteral("DateFormat"))
                : QString();
    if (picture.isEmpty())
        picture = QStringLiteral("dd/mm/yyyy");
    return miejsce.trimmed() + u' ' + (data.isValid() ? KvnFormat::FormatDateTime(picture, data) : QString());
}

class ObliczeniaOsoby : public TObliczeniaRejestru {
public:
    using TObliczeniaRejestru::TObliczeniaRejestru;

    void Licz() {
        const bool szukanie =
            f.KvnDataSetCustomState &&
            f.KvnDataSetCustomState->ReadAsBoolean(QStringLiteral("STAN"), QStringLiteral("SZUKANIE"), false);
        if (Mozna("NazwImie"))
            Ustaw("NazwImie", NazwiskoImieRekordu(rekord));
        if (Mozna("PoprawnyPesel"))
            Ustaw("PoprawnyPesel",
                  SumaKontrolnaPesel(Tekst("PESEL"), false) ? QString() : QStringLiteral("?"));
        if (Mozna("Adres") || Mozna("AdresMsz")) {
            const QString adres = AdresRekordu(rekord);
            const QString msz = AdresZamieszkaniaRekordu(rekord);
            Ustaw("Adres", adres);
            Ustaw("AdresMsz", msz);
            Ustaw("AdresKoresp", msz.isEmpty() ? adres : msz);
        }
        if (Mozna("NazwImieAdres"))
            Ustaw("NazwImieAdres", NazwiskoImieAdresRekordu(rekord));
        if (!szukanie) {
            const TKvnField* urodzony = f.FindField(QStringLiteral("DATAURODZENIA"));
            Ustaw("OpisUrodzenia",
                  OpisUrodzenia(Tekst("MIEJSCEURODZ"),
                                urodzony && !urodzony->IsNull() ? urodzony->AsDateTime() : QDateTime()));
            if (Mozna("OpisRodzajuNrPodatkowego"))
                Ustaw("OpisRodzajuNrPodatkowego",
                      Parametr(QStringLiteral("RodzajeNumeruPodatkowego"), Tekst("RODZAJNRPODATKOWEGO")));
            Ustaw("SaZmianyOsobowe", Jest({QStringLiteral("SELECT 1 FROM Dokumenty_kadrowe"),
                                           QStringLiteral("WHERE Osoba = :o AND Rodzaj = 'OSB'")},
                                          {Klucz()}));
            if (f.KvnDataSetCustomState &&
                f.KvnDataSetCustomState->ReadAsBoolean(QStringLiteral("CALCULATE"),
                                                       QStringLiteral("OBSLUGANIESPRAWNOSCI"), false))
                Niesprawnosc();
        }
        if (Mozna("OpisGrupy"))
            Ustaw("OpisGrupy", Parametr(QStringLiteral("GrupyOsob"), Tekst("GRUPA")));
        const int grupa = Liczba("GRUPAPROWIZYJNA");
        if (!szukanie && grupa > 0) {
            TdmDataBase& db = TdmDataBase::GlobalRequired();
            auto query = db.NewQuery();
            const auto nazwa = db.QuickExecSQL(
                *query, {QStringLiteral("SELECT Nazwa FROM GrupyProwizyjne WHERE Klucz = :k")}, {grupa},
                QStringLiteral("NAZWA"));
            Ustaw("OpisGrupyProwizyjnej",
                  nazwa && !query->IsEmpty() ? nazwa->AsString().trimmed() : QString());
        }
    }

private:
    int Klucz() const { return Liczba("KLUCZ"); }
    static bool Jest(const QStringList& sql, const QVariantList& params) {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        return db.IsRecord(*query, sql, params);
    }

    void Niesprawnosc() {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        db.QuickExecSQL(
            *query,
            {QStringLiteral(
                 "SELECT Niepelnosprawnosc, NiesprawnoscPocz, NiesprawnoscKon FROM Osoby_niesprawnosc"),
             QStringLiteral("WHERE Osoba = :o ORDER BY NiesprawnoscPocz DESC")},
            {Klucz()});
        const TKvnField* pocz = f.FindField(QStringLiteral("NIESPRAWNOSCPOCZ"));
        const TKvnField* kon = f.FindField(QStringLiteral("NIESPRAWNOSCKON"));
        const QString stopien = Tekst("NIEPELNOSPRAWNOSC");
        const QDateTime poczatek = pocz && !pocz->IsNull() ? pocz->AsDateTime() : QDateTime();
        const QDateTime koniec = kon && !kon->IsNull() ? kon->AsDateTime() : QDateTime();
        const bool historia = !query->IsEmpty();
        if (!stopien.isEmpty() && poczatek.isValid()) {
            const bool zgodna =
                historia &&
                query->FieldByName(QStringLiteral("NIEPELNOSPRAWNOSC")).AsString().trimmed() == stopien &&
                query->FieldByName(QStringLiteral("NIESPRAWNOSCPOCZ")).AsDateTime() == poczatek &&
                (query->FieldByName(QStringLiteral("NIESPRAWNOSCKON")).IsNull()
                     ? !koniec.isValid()
                     : query->FieldByName(QStringLiteral("NIESPRAWNOSCKON")).AsDateTime() == koniec);
            if (!zgodna)
                Ustaw("BladNiesprawnosci",
                      QStringLiteral("Niezgodność bieżącego opisu niepełnosprawności z historią"));
            return;
        }
        if (historia && query->FieldByName(QStringLiteral("NIESPRAWNOSCKON")).IsNull())
            Ustaw("BladNiesprawnosci",
                  QStringLiteral("Brak danych o niepełnosprawności przy nie zakończonej historii"));
    }
};

} // namespace

QStringList ZaleznosciOsob() {
    return {QStringLiteral("NazwImie=NAZWISKO;IMIE"),
            QStringLiteral("Adres=ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL"),
            QStringLiteral("AdresMsz=MSZMIEJSCOWOSC;MSZULICA;MSZDOM;MSZLOKAL"),
            QStringLiteral("NazwImieAdres=NAZWISKO;IMIE;ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL"),
            QStringLiteral("PoprawnyPesel=PESEL"),
            QStringLiteral("OpisUbezpieczyciela=Ubezpieczyciel"),
            QStringLiteral("Wiek=DataUrodzenia"),
            QStringLiteral("OpisGrupy=Grupa")};
}

void DodajPolaOsob(KvnDataSet& dataSet) {
    AddFields(dataSet, kPolaOsob);
}

void DodajPolaOsobyNaDzien(KvnDataSet& dataSet) {
    AddFields(dataSet, kPolaOsobyNaDzien);
}

void OsobyOblicz(TKvnFields& fields) {
    ObliczeniaOsoby(fields).Licz();
}

void OsobaNaDzienOblicz(KvnDataSet& d) {
    const auto tekst = [&d](const char* name) {
        const KvnField* field = d.FindField(QString::fromLatin1(name));
        return field ? field->AsString().trimmed() : QString();
    };
    const auto ustaw = [&d](const char* name, const QString& value) {
        KvnField* field = d.FindField(QString::fromLatin1(name));
        if (field)
            field->SetAsString(field->Size() > 0 ? value.left(field->Size()) : value);
    };
    const KvnRecordFields* rekord = dynamic_cast<const KvnRecordFields*>(&d);
    if (rekord) {
        ustaw("NazwImie", NazwiskoImieRekordu(*rekord));
        const QString adres = AdresRekordu(*rekord);
        const QString msz = AdresZamieszkaniaRekordu(*rekord);
        ustaw("Adres", adres);
        ustaw("AdresMsz", msz);
        ustaw("AdresKoresp", msz.isEmpty() ? adres : msz);
        ustaw("NazwImieAdres", NazwiskoImieAdresRekordu(*rekord));
    }
    ustaw("PoprawnyPesel", SumaKontrolnaPesel(tekst("PESEL"), false) ? QString() : QStringLiteral("?"));
    const bool pesel = !tekst("PESEL").isEmpty();
    ustaw("PeselLubNip", pesel ? tekst("PESEL") : tekst("NIP"));
    ustaw("OpisPeselLubNIP", pesel ? QStringLiteral("PESEL") : QStringLiteral("NIP"));
    const KvnField* urodzony = d.FindField(QStringLiteral("DATAURODZENIA"));
    ustaw("OpisUrodzenia",
          OpisUrodzenia(tekst("MIEJSCEURODZ"),
                        urodzony && !urodzony->IsNull() ? urodzony->AsDateTime() : QDateTime()));
    ustaw("OpisRodzajuNrPodatkowego",
          Parametr(QStringLiteral("RodzajeNumeruPodatkowego"), tekst("RODZAJNRPODATKOWEGO")));
    const bool nierezydent = tekst("OBOWIAZEKPODATKOWY") == QLatin1String("2");
    ustaw("Rezydent", nierezydent ? QString() : QStringLiteral("X"));
    ustaw("Nierezydent", nierezydent ? QStringLiteral("X") : QString());
}

void OsobyTest(TKvnFields& f, TKvnDataSetTestMode mode, QString& error, TKvnDataSetTestResult& result) {
    const auto tekst = [&f](const char* name) {
        const TKvnField* field = f.FindField(QString::fromLatin1(name));
        return field ? field->AsString().trimmed() : QString();
    };
    const TKvnField* kluczPole = f.FindField(QStringLiteral("KLUCZ"));
    const int klucz = kluczPole ? kluczPole->AsInteger() : 0;
    const auto odmowa = [&](const QString& text) {
        error = text;
        result = kvntrAbort;
    };
    if (mode == kvntmBeforeDelete) {
        if (tekst("CZYUZYTKOWNIK") == QLatin1String("T")) {
            odmowa(QStringLiteral("Osoba jest użytkownikiem systemu"));
            return;
        }
        QString komunikat;
        if (!MoznaUsunac(QStringLiteral("P"), klucz, tekst("NAZWISKO") + u' ' + tekst("IMIE"), komunikat))
            odmowa(komunikat);
        return;
    }
    if (mode != kvntmBeforePost)
        return;
    if (tekst("GRUPA") == QLatin1String("L") && !tekst("SYMBOL").isEmpty()) {
        const QString komunikat = SprawdzNumerPWZ(tekst("SYMBOL"));
        if (!komunikat.isEmpty()) {
            odmowa(komunikat);
            return;
        }
    }
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const struct {
        const char* kolumna;
        const char* komunikat;
    } unikalne[] = {{"PESEL", "Istnieje już Pesel : "},
                    {"NUMER", "Istnieje już numer : "},
                    {"SYMBOL", "Istnieje już symbol (nr prawa wyk.zawodu) : "}};
    for (const auto& u : unikalne) {
        const QString wartosc = tekst(u.kolumna);
        if (wartosc.isEmpty())
            continue;
        if (db.IsRecord(*query,
                        {QStringLiteral("SELECT 1 FROM Osoby WHERE %1 = :w AND Klucz <> :k")
                             .arg(QLatin1String(u.kolumna))},
                        {wartosc, klucz})) {
            odmowa(QString::fromUtf8(u.komunikat) + wartosc);
            return;
        }
    }
    const QString dowod = tekst("DOWOD");
    if (!dowod.isEmpty() &&
        db.IsRecord(
            *query,
            {QStringLiteral("SELECT 1 FROM Osoby WHERE Dowod = :d AND TypDowodu = :t AND Klucz <> :k")},
            {dowod, tekst("TYPDOWODU"), klucz}))
        odmowa(QStringLiteral("Istnieje już dokument tożsamości : ") + dowod);
}
