#include "clinic/dmRuchPrzychodni.h"
#include "clinic/dmSwiadczenia.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "clinic/oPrzychodnia.h"
#include "clinic/sSwiadczenia.h"
#include "clinic/tests/PrzychodniaTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "orders/data/dZlecenia.h"
#include "orders/windows/fSkierowanie.h"
#include "registers/records/dmHistoria.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/forms/KvnModal.h"

#include <QPointer>
#include <gtest/gtest.h>

// "Dopisz" of the referral window issued from an office visit: the service picked in the NFZ
// look-up is written to the visit, and one already there is written again only after a Yes.
namespace {

constexpr int kPoradnia = 8951;
constexpr int kLekarz = 8952;
constexpr int kSwiadczenie = 8953;

class DopiszSwiadczenieTest : public PrzychodniaTestBed {
protected:
    static void SetUpTestSuite() {
        PrzychodniaTestBed::SetUpTestSuite();
        database->Exec(
            QStringLiteral(
                "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, DANE) VALUES (:k, 'Poradnia', 'P', :d)"),
            {kPoradnia, QStringLiteral("[Domyslne]\nAutomatyczneUtworzenieWizyty=T\n")});
        database->Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Kos', 'Adam')"),
                       {kLekarz});
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, KASACHORYCH) VALUES (8954, "
                           "'Wilk', 'Jan', '07')"));
        database->Exec(QStringLiteral("INSERT INTO Swiadczenia (KLUCZ, SYMBOL, NAZWA) VALUES (:k, 'DOP-1', "
                                      "'Porada dopisana')"),
                       {kSwiadczenie});
    }

    void SetUp() override {
        PrzychodniaTestBed::SetUp();
        obj->dmBadanie = new TdmHistoria();
        OtworzGabinet(kPoradnia, kLekarz, QDate::currentDate());
        obj->UtworzWizyteGabinetu(8954, true, 0, {}, false);
        obj->ZapiszPobytGabinetu(true);
    }

    void TearDown() override {
        delete okno.data();
        PrzychodniaTestBed::TearDown();
    }

    // The look-up with every filter off, picking the dictionary entry of the test.
    static void Wybierz(KvnModalScope& modal) {
        modal.Next([](QWidget& window) {
            auto& s = dynamic_cast<TskSwiadczenia&>(window);
            for (TKvnCheckBox* c : {s.chDlaZakladu, s.chTylkoPunkty, s.chTylkoProduktyKontraktu})
                if (c->isChecked())
                    c->click();
            KvnDataSet& wykaz = *s.dmSwiadczenia()->WykazSwiadczen();
            EXPECT_TRUE(wykaz.Locate(QStringLiteral("KLUCZSWIADCZENIA"), kSwiadczenie))
                << wykaz.RecordCount();
            s.actPobierz->Execute();
            return true;
        });
    }

    int Zapisane() {
        return Db().Count(QStringLiteral("SELECT COUNT(*) FROM Swiadczenia_pacjenta WHERE POBYT = :p AND "
                                         "WIZYTA = :w AND SWIADCZENIE = :s"),
                          {obj->Pobyt(), obj->Wizyta(), kSwiadczenie});
    }

    KvnInteractionScope interaction;
    QPointer<TfrmSkierowanie> okno;
};

TEST_F(DopiszSwiadczenieTest, ThePickedServiceIsWrittenToTheVisitAndAgainOnlyAfterYes) {
    obj->dmZlecenia()->ZleceniaOtworz(0);
    OpenForm(
        okno,
        {.ParamObject = obj.get(), .ZakladOrg = kPoradnia, .NazwaZakladuOrg = QStringLiteral("Poradnia")});
    ASSERT_TRUE(okno);
    okno->KvnTestForm();
    EXPECT_TRUE(okno->actDopiszSwiadczenie->isVisible());
    int powiadomienia = 0;
    obj->RejestrujPowiadamianie(this, [&powiadomienia](const void*) { ++powiadomienia; });
    KvnModalScope modal;
    Wybierz(modal);
    okno->DopiszSwiadczenie();
    ASSERT_TRUE(modal.AllUsed()) << "the look-up was not opened";
    EXPECT_EQ(Zapisane(), 1) << interaction.Script().Messages().join(u'\n').toStdString();
    EXPECT_EQ(powiadomienia, 1);
    const KvnDataSet& uslugi = *obj->dmSwiadczeniaPacjenta()->SwiadczeniaPacjenta();
    EXPECT_EQ(Liczba(uslugi, "SWIADCZENIE"), kSwiadczenie) << "the list stands on the new service";

    for (bool dalej : {false, true}) {
        Wybierz(modal);
        interaction.Script().Clear();
        interaction.Script().AnswerNext(dalej);
        okno->DopiszSwiadczenie();
        EXPECT_EQ(interaction.Script().Questions(),
                  QStringList{QStringLiteral(
                      "Wybrane świadczenie jest już zarejestrowane\nCzy kontynuować zapis ?")});
        EXPECT_EQ(Zapisane(), dalej ? 2 : 1);
    }
    EXPECT_TRUE(modal.AllUsed());
    obj->WyrejestrujPowiadamianie(this);
}

} // namespace
