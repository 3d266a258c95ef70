#pragma once

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "assets/dmSrodki.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "platform/os/KvnClock.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QVariant>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

namespace srodki_test {

constexpr int Oddzial = 9101;
constexpr int Magazyn = 9102;
constexpr int DefAmortyzacja = 9110;
constexpr int DefPrzyjecie = 9111;
constexpr int DefLikwidacja = 9112;
constexpr int DefPrzeniesienie = 9113;
constexpr int DefKorekta = 9114;
constexpr int DefAmortyzacjaOdRazu = 9115;
constexpr int DefPrzyjecieVat = 9116;

using Pola = std::initializer_list<std::pair<const char*, QVariant>>;

// The asset register of May 2026 on the ledger's seeded year, with a definition of type "T" for
// each kind of asset document the tests write.
class SrodkiTestBed : public ModulKsiegTest {
protected:
    static void SetUpTestSuite() {
        ModulKsiegTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        db.Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Chirurgia', 'O')", {Oddzial});
        db.Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Magazyn', 'O')", {Magazyn});
        const struct {
            int klucz;
            const char* rodzaj;
            const char* dane;
        } definicje[] = {{DefAmortyzacja, "A", ""},
                         {DefPrzyjecie, "P", ""},
                         {DefLikwidacja, "U", ""},
                         {DefPrzeniesienie, "-", ""},
                         {DefKorekta, "K", ""},
                         {DefAmortyzacjaOdRazu, "A", "[Amortyzacja]\r\nLiczenie=T\r\nLiczenie1=T\r\n"},
                         {DefPrzyjecieVat, "P", "[Vat]\r\nDotyczy=T\r\n"}};
        for (const auto& d : definicje)
            db.Exec(
                "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, DANE) VALUES "
                "(:k, 2026, 'T', :r, 'XXX', 'Środki', :d)",
                {d.klucz, d.rodzaj, d.dane});
    }

    void SetUp() override {
        ModulKsiegTest::SetUp();
        program->Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Rok.SrodkiTrwale"),
                                          2026);
        program->Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Miesiac.SrodkiTrwale"),
                                          5);
        program->Params.WriteAsString(QStringLiteral("2026:ProcentyVat"), QStringLiteral("A"),
                                      QStringLiteral("23"));
        for (const char* t :
             {"PozycjeDokSrodkow", "DokumentySrodkow", "SrodkiTrwale", "KontaSrodkow", "NUMERY_SERII",
              "PozycjeInwSrodkow", "InwentaryzacjaSrodkow", "KlasyfikacjaSrodkow"})
            Db().Exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        Db().Exec("DELETE FROM Indeks WHERE TYP = 'S'");
        dm = std::make_unique<TdmSrodki>();
        dm->SetdmDokumentyKsiegowe(modul.get());
        dm->SetRoczneDaneFinansowe(dane.get());
    }

    void TearDown() override {
        dm.reset();
        ModulKsiegTest::TearDown();
    }

    // A stored asset with its index entry; the fields given override those of an asset in use,
    // bought in January 2025, tax plan linear at 12 % on a value of 1200.
    int Srodek(int klucz, Pola pola = {}) {
        Db().Exec("INSERT INTO Indeks (KLUCZ, TYP, NAZWA, GRUPA) VALUES (:k, 'S', 'Aparat', '4')", {klucz});
        Db().Exec(
            "INSERT INTO SrodkiTrwale (KLUCZ, SRODEK, ZAKLAD, NR_INWENT, STAN, KSIEGOWOSC, AMORTYZACJA, "
            "BILANSOWY, "
            "SEZONOWY, STAWKA, PRZYSPIESZENIE, WART_BO, WART_BIEZACA, AMORT_BO, AMORT_BIEZACA, ILOSC, "
            "DATA_ZAK, "
            "ZESTAW, AMORTYZACJA1, BILANSOWY1, SEZONOWY1, STAWKA1, PRZYSPIESZENIE1, WART_BO1, WART_BIEZACA1, "
            "AMORT_BO1, AMORT_BIEZACA1) VALUES (:k, :s, :z, :nr, 'C', '0', 'L', 'T', 'C', 12, 1, 0, 1200, 0, "
            "0, 1, "
            "'2025-01-15', 0, 'L', 'T', 'C', 12, 1, 0, 1200, 0, 0)",
            {klucz, klucz, Oddzial, QStringLiteral("NR/%1").arg(klucz)});
        for (const auto& [pole, wartosc] : pola)
            Db().Exec(QStringLiteral("UPDATE SrodkiTrwale SET %1 = :w WHERE KLUCZ = :k")
                          .arg(QString::fromLatin1(pole)),
                      {wartosc, klucz});
        return klucz;
    }

    // A stored line of a stored document of the period.
    void Linia(int dokument, int rok, int miesiac, const char* typ, int srodek, Pola pola) {
        Db().Exec("UPDATE OR INSERT INTO DokumentySrodkow (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP_NALICZENIA, "
                  "TYP_DOKUM, NR_DOKUM, "
                  "DATA_WYST) VALUES (:k, :z, :r, :m, :t, 'XXX', :nr, :d) MATCHING (KLUCZ)",
                  {dokument, Oddzial, rok, miesiac, typ, QString::number(dokument).rightJustified(15),
                   QDate(rok, std::clamp(miesiac, 1, 12), 10)});
        Db().Exec("INSERT INTO PozycjeDokSrodkow (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, "
                  "SRODEKWEWIDENCJI) VALUES "
                  "(:d, (SELECT COALESCE(MAX(POZYCJA), 0) + 1 FROM PozycjeDokSrodkow WHERE DOKUMENT = :d2), "
                  ":t, :s, :s2)",
                  {dokument, dokument, typ, srodek, srodek});
        for (const auto& [pole, wartosc] : pola)
            Db().Exec(
                QStringLiteral(
                    "UPDATE PozycjeDokSrodkow SET %1 = :w WHERE DOKUMENT = :d AND SRODEKWEWIDENCJI = :s")
                    .arg(QString::fromLatin1(pole)),
                {wartosc, dokument, srodek});
    }

    TKvnClientDataSet& S() { return *dm->SrodkiTrwale(); }
    TKvnClientDataSet& L() { return *dm->PozycjeDokSrodkow(); }
    TKvnClientDataSet& H() { return *dm->DokumentySrodkow(); }
    double F(KvnDataSet& d, const char* pole) { return d.FieldByName(QString::fromLatin1(pole)).AsFloat(); }
    void Ustaw(KvnDataSet& d, const char* pole, const QVariant& w) {
        d.FieldByName(QString::fromLatin1(pole)).SetAsVariant(w);
    }

    // A new document of the kind in the unit, saved, with the asset's line appended and the
    // asset open with its sums.
    void NowaLinia(const char* typ, int definicja, int srodek, int zaklad = Oddzial) {
        modul->SetDefinicjaDokKsiegowego(definicja);
        dm->Typ_naliczenia = QString::fromLatin1(typ);
        dm->Typ_dokum = QStringLiteral("XXX");
        dm->DokumentySrodkowAppend(zaklad, false);
        dm->DokumentySrodkowZapisz();
        dm->SetLiczenieSum(true);
        dm->SrodkiOtworz(srodek);
        dm->PozycjeDokSrodkowAppend(dm->DokumentySrodkow()->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                                    false);
        Ustaw(L(), "SRODEK", srodek);
        Ustaw(L(), "SRODEKWEWIDENCJI", srodek);
    }

    // Applies the line to its asset and header and saves all three.
    void Zapisz() {
        dm->PozycjeDokSrodkowTestujIPrzelicz(H());
        dm->PozycjeDokSrodkowZapisz();
        dm->SrodkiZapisz();
        dm->DokumentySrodkowZapisz();
    }

    double Kolumna(const char* sql, const QVariant& k) {
        return Db().Select(QString::fromLatin1(sql), {k}).toDouble();
    }

    KvnClockScope zegar{QDateTime(QDate(2026, 5, 20), QTime(9, 0))};
    KvnInteractionScope rozmowa;
    std::unique_ptr<TdmSrodki> dm;
};

} // namespace srodki_test
