#include "clinic/dmRuchPrzychodni.h"
#include "clinic/oPrzychodnia.h"
#include "clinic/tests/PrzychodniaTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/extensions/KvnAPIImplementation.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSource.h"
#include "registers/records/dmHistoria.h"

#include <QLibrary>
#include <QObject>
#include <QScopeGuard>
#include <gtest/gtest.h>

// The clinic object's extension hooks without a package: the identifier it registers under and
// the gynaecology forms' pregnancy calculator over the examination form.
namespace {

constexpr int kGinekologia = 8901;
constexpr int kTylkoIdent = 8902;
constexpr int kLekarz = 8931;

class RozszerzeniaPrzychodniTest : public PrzychodniaTestBed {
protected:
    static void SetUpTestSuite() {
        PrzychodniaTestBed::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, ZESTAW, ZESTAWPAC, DANE) "
                           "VALUES (:k, 'Poradnia ginekologiczna', 'P', 'GIN-GAB', 'GIN-PAC', :d)"),
            {kGinekologia, QStringLiteral("[Domyslne]\nAutomatyczneUtworzenieWizyty=T\n")});
        database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, IDENT) "
                                      "VALUES (:k, 'Poradnia', 'P', 'POR-1')"),
                       {kTylkoIdent});
        database->Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Sowa', 'Ewa')"),
                       {kLekarz});
    }

    void SetUp() override {
        PrzychodniaTestBed::SetUp();
        obj->dmBadanie = new TdmHistoria();
        zrodlo.SetDataSet(obj->dmBadanie->Historia());
        formularz.SetKvnMemoStructure({"CZ_OSTMIES;C;10;MEMDANE;CZ_OSTMIES", "CZ_TYDZ;C;10;MEMDANE;CZ_TYDZ",
                                       "CZ_TRYM;C;10;MEMDANE;CZ_TRYM", "CZ_DZIEN;C;10;MEMDANE;CZ_DZIEN",
                                       "CZ_PTP;C;10;MEMDANE;CZ_PTP"});
        formularz.KvnCreateFieldStructure(nullptr, nullptr);
        formularz.SetDataSource(&zrodlo);
        formularz.SetDataField("DANE");
        obj->SetKvnObject(QStringLiteral("PlikDoWorda_D"), &formularz);
        Gabinet(kGinekologia);
    }

    void Gabinet(int zaklad, const QDate& dzien = QDate::currentDate()) {
        obj->SetZaklad(zaklad);
        obj->SetState(QStringLiteral("GABINETLEKARSKI"));
        obj->FieldByName(QStringLiteral("DataPrzyjecia"))->SetAsDateTime(QDateTime(dzien, QTime(0, 0)));
        obj->FieldByName(QStringLiteral("OsobaPrzyjmujaca"))->SetAsInteger(kLekarz);
        obj->FieldByName(QStringLiteral("gabinet"))->SetAsInteger(zaklad);
    }

    int NowyPacjent() {
        const int klucz = 89100 + ++m_pacjenci;
        Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC, KASACHORYCH) "
                                 "VALUES (:k, 'Lis', 'Anna', 'K', '07')"),
                  {klucz});
        return klucz;
    }

    QString Wartosc(const char* klucz) const {
        return obj
            ->WL_PoleDanych_Pobierz(QStringLiteral("PlikDoWorda_D"),
                                    QStringLiteral("MEMDANE;") + QString::fromLatin1(klucz))
            .toString()
            .trimmed();
    }

    KvnInteractionScope interaction;
    KvnDataSource zrodlo;
    TKvnMemoRecordDataSet formularz;
    static inline int m_pacjenci = 0;
};

TEST_F(RozszerzeniaPrzychodniTest, APreviousVisitsLastPeriodGivesTheNewVisitsPregnancyWeek) {
    const QDate dzis = QDate::currentDate();
    const QDate ostMies = dzis.addDays(-70);
    const int pacjent = NowyPacjent();
    obj->PodlaczZewnetrzneOprogramowanie(nullptr);
    EXPECT_EQ(obj->IdentZewnetrzny(), QStringLiteral("GIN-GAB;GIN-PAC"));
    EXPECT_TRUE(obj->FunkcjeZewnetrzne().isEmpty());

    // Ten days ago the office wrote down the last period.
    Gabinet(kGinekologia, dzis.addDays(-10));
    obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
    obj->WL_PoleDanych_Zapisz(QStringLiteral("PlikDoWorda_D"), QStringLiteral("MEMDANE;CZ_OSTMIES"),
                              KvnFormat::DateToText(ostMies));
    obj->ZapiszPobytGabinetu(true);
    EXPECT_EQ(Wartosc("CZ_TYDZ"), QStringLiteral("8")) << "the save recomputes the week of its day";
    obj->ZamknijPobyt();

    Gabinet(kGinekologia, dzis);
    obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
    EXPECT_EQ(Wartosc("CZ_OSTMIES"), KvnFormat::DateToText(ostMies));
    EXPECT_EQ(Wartosc("CZ_TYDZ"), QStringLiteral("10"));
    EXPECT_EQ(Wartosc("CZ_TRYM"), QStringLiteral("1"));
    EXPECT_EQ(Wartosc("CZ_DZIEN"), QStringLiteral("0"));
    EXPECT_EQ(Wartosc("CZ_PTP"), KvnFormat::DateToText(ostMies.addDays(280)));
    obj->ZamknijPobyt();
}

TEST_F(RozszerzeniaPrzychodniTest, APackageTakingTheNewVisitReplacesTheCalculator) {
    const QDate dzis = QDate::currentDate();
    const int pacjent = NowyPacjent();
    Gabinet(kGinekologia, dzis.addDays(-10));
    obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
    obj->WL_PoleDanych_Zapisz(QStringLiteral("PlikDoWorda_D"), QStringLiteral("MEMDANE;CZ_OSTMIES"),
                              KvnFormat::DateToText(dzis.addDays(-70)));
    obj->ZapiszPobytGabinetu(true);
    obj->ZamknijPobyt();

    ASSERT_TRUE(ExtPackageInstall(QStringLiteral(KVN_EXT_CLINIC)));
    auto koniec = qScopeGuard([] { ExtPackageUnInstall(); });
    QLibrary pakiet(QStringLiteral(KVN_EXT_CLINIC));
    using Zdarzenia = const QStringList* (*)();
    using Ident = const QString* (*)();
    const auto zdarzenia = reinterpret_cast<Zdarzenia>(pakiet.resolve("StandInEvents"));
    const auto ident = reinterpret_cast<Ident>(pakiet.resolve("StandInIdent"));
    ASSERT_TRUE(zdarzenia && ident);
    Gabinet(kGinekologia, dzis);
    QObject okno;
    obj->PodlaczZewnetrzneOprogramowanie(&okno);
    EXPECT_EQ(*ident(), QStringLiteral("GIN-GAB;GIN-PAC"));
    EXPECT_EQ(obj->PobranieDanychZewnetrzne(QStringLiteral("ZAKLAD"), {}).toInt(), kGinekologia);
    obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
    EXPECT_EQ(Wartosc("CZ_TYDZ"), QStringLiteral("99")) << "the package's value, not the calculator's";
    EXPECT_TRUE(Wartosc("CZ_OSTMIES").isEmpty());
    // The package did not ask for the save.
    obj->ZapiszPobytGabinetu(true);
    EXPECT_EQ(*zdarzenia(), QStringList{QStringLiteral("NOWAWIZYTA")});
    obj->ZamknijPobyt();
    obj->OdlaczZewnetrzneOprogramowanie();
    EXPECT_TRUE(obj->IdentZewnetrzny().isEmpty());
}

TEST_F(RozszerzeniaPrzychodniTest, PregnancyValuesOnlyFromTheThirdToTheFortySecondWeek) {
    const QDate b(2026, 6, 1);
    const struct {
        int dni;
        const char* tydzien;
        const char* trymestr;
        const char* dzien;
    } cases[] = {
        {14 + 6, "", "", ""},     {21, "3", "1", "0"},      {12 * 7 + 6, "12", "1", "6"},
        {13 * 7, "13", "2", "0"}, {27 * 7, "27", "3", "0"}, {42 * 7 + 6, "42", "3", "6"},
        {43 * 7, "", "", ""},
    };
    for (const auto& c : cases) {
        obj->dmBadanie->SetKluczHistorii(0);
        obj->Ciaza(b.addDays(-c.dni), b);
        EXPECT_EQ(Wartosc("CZ_TYDZ"), QString::fromLatin1(c.tydzien)) << c.dni;
        EXPECT_EQ(Wartosc("CZ_TRYM"), QString::fromLatin1(c.trymestr)) << c.dni;
        EXPECT_EQ(Wartosc("CZ_DZIEN"), QString::fromLatin1(c.dzien)) << c.dni;
        EXPECT_EQ(Wartosc("CZ_PTP").isEmpty(), *c.tydzien == 0) << c.dni;
        obj->dmBadanie->Historia()->Cancel();
    }
}

TEST_F(RozszerzeniaPrzychodniTest, AUnitWithOnlyItsIdentRegistersUnderItAndGetsNoCalculator) {
    Gabinet(kTylkoIdent);
    obj->PodlaczZewnetrzneOprogramowanie(nullptr);
    EXPECT_EQ(obj->IdentZewnetrzny(), QStringLiteral("POR-1"));
    obj->OdlaczZewnetrzneOprogramowanie();
    EXPECT_EQ(obj->IdentZewnetrzny(), QStringLiteral("POR-1")) << "without events the identifier stays";
    obj->dmBadanie->SetKluczHistorii(0);
    obj->WL_PoleDanych_Zapisz(QStringLiteral("PlikDoWorda_D"), QStringLiteral("memdane;cz_ostmies"),
                              KvnFormat::DateToText(QDate::currentDate().addDays(-70)));
    obj->WL_PrzedZapisemWizyty(obj->IdentZewnetrzny());
    EXPECT_TRUE(Wartosc("CZ_TYDZ").isEmpty());
    obj->WL_PrzedZapisemWizyty(QStringLiteral("GIN-GAB;GIN-PAC"));
    EXPECT_TRUE(Wartosc("CZ_TYDZ").isEmpty()) << "without an open visit nothing is computed";
    obj->dmBadanie->Historia()->Cancel();
}

} // namespace
