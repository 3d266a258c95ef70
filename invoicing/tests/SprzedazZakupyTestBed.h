#pragma once

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "invoicing/dSprzedazZakupy.h"
#include "platform/core/KvnError.h"
#include "stores/oMagazynu.h"
#include "stores/tests/MagazynTestSupport.h"

#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

// Invoices of May on the ledger's seeded registers (101 sales, 102 purchases in currency) and an
// advance register, with a store holding 10 units of one product at 2.50.
class SprzedazZakupyTest : public ModulKsiegTest {
protected:
    static constexpr int Zaliczkowe = 140;
    static constexpr int Magazyn = 7600;
    static constexpr int Produkt = 7601;
    static constexpr int Stan = 7602;
    static constexpr int Material = 7603;

    static void SetUpTestSuite() {
        ModulKsiegTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        db.Exec(
            "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) VALUES (:k, :r, "
            "'F', 'F', 'ZAL', 'Faktury zaliczkowe')",
            {Zaliczkowe, Rok});
        db.Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Magazyn', 'O')", {Magazyn});
        db.Exec("INSERT INTO Indeks (KLUCZ, NAZWA) VALUES (:k, 'Paracetamolum')", {Material});
        db.Exec("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (:k, :i, 'Paracetamol')",
                {Produkt, Material});
        db.Exec("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, CENA) VALUES (:k, :z, :p, "
                ":m, 10, "
                "2.5)",
                {Stan, Magazyn, Produkt, Material});
    }

    void SetUp() override {
        ModulKsiegTest::SetUp();
        program->Params.WriteAsString(QString::number(Rok) + ":ProcentyVat", "A", "23");
        program->Params.WriteAsString(QString::number(Rok) + ":ProcentyVat", "B", "8");
        magazyn = std::make_unique<TobjMagazynu>();
        dm = std::make_unique<TdmSprzedazZakupy>();
        dm->SetdmDokumentyKsiegowe(modul.get());
        dm->SetobjMagazynu(magazyn.get());
        // Each test starts from the record's ten units of one receipt batch.
        Db().Exec("DELETE FROM ListaPrzychodowDlaRozchodu");
        Db().Exec("DELETE FROM PozycjaObrotu WHERE WMAGAZYNIE = :k", {Stan});
        Db().Exec(
            "DELETE FROM ObrotyMagazynu O WHERE O.ZAKLAD = :z AND NOT EXISTS(SELECT 1 FROM PozycjaObrotu P "
            "WHERE P.OBROTYMAGAZYNU = O.KLUCZ)",
            {Magazyn});
        Db().Exec("UPDATE WMagazynie SET ILOSC = 10, WARTOSC = 25, CENA = 2.5 WHERE KLUCZ = :k", {Stan});
        Db().AddOpeningBatch(Stan);
    }

    void TearDown() override {
        dm.reset();
        magazyn.reset();
        ModulKsiegTest::TearDown();
    }

    // A new stored document of the register in May, its lines open.
    int Nowy(int definicja, const std::function<void(TKvnClientDataSet&)>& naglowek = {}) {
        modul->SetMiesiac(5);
        modul->SetDefinicjaDokKsiegowego(definicja);
        modul->SetKluczDokumentu(0);
        if (naglowek)
            naglowek(*modul->DokumentyKsiegowe());
        modul->DokumentyZapisz();
        const int klucz = modul->KluczDokumentu();
        dm->SpecyfikacjaFakturyOtworz(klucz, false);
        return klucz;
    }

    void Otworz(int klucz) {
        modul->SetKluczDokumentu(klucz);
        dm->SpecyfikacjaFakturyOtworz(klucz, false);
    }

    TKvnClientDataSet& S() { return *dm->SpecyfikacjaFaktury(); }
    TKvnClientDataSet& H() { return *modul->DokumentyKsiegowe(); }

    void Ustaw(std::initializer_list<std::pair<const char*, QVariant>> pola) {
        for (const auto& [nazwa, wartosc] : pola)
            S().FieldByName(QString::fromLatin1(nazwa)).SetAsVariant(wartosc);
    }

    // A saved line whose amounts are written as given, none worked out from another.
    void Linia(std::initializer_list<std::pair<const char*, QVariant>> pola) {
        dm->NowaPozSpecyfikacji(0, false);
        dm->ImportSpecyfikacji = true;
        Ustaw(pola);
        dm->ImportSpecyfikacji = false;
        dm->SpecyfikacjaFakturyZapisz();
    }

    // A saved line of goods of the store's record that the invoice itself issues.
    void Towar(double ilosc) {
        Linia({{"TYPVAT", "A"},
               {"WMAGAZYNIE", Stan},
               {"ZDJETOZESTANU", "T"},
               {"ILOSC", ilosc},
               {"ILOSC_EWID", ilosc},
               {"NETTO", 10},
               {"VAT", 2.3},
               {"BRUTTO", 12.3}});
    }

    KvnCurrency Naglowek(const char* pole) { return H().FieldByName(QString::fromLatin1(pole)).AsCurrency(); }
    KvnCurrency Pole(const char* pole) { return S().FieldByName(QString::fromLatin1(pole)).AsCurrency(); }

    static KvnCurrency K(const char* tekst) { return *KvnCurrency::Parse(QString::fromLatin1(tekst)); }

    std::unique_ptr<TobjMagazynu> magazyn;
    std::unique_ptr<TdmSprzedazZakupy> dm;
    KvnInteractionScope rozmowa;
};
