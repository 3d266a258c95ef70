#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "registers/firms/dmBRI.h"
#include "registers/firms/dmFirmy.h"
#include "registers/firms/fFirmy.h"
#include "registers/firms/sFirmy.h"
#include "registers/lookups/tXML.h"
#include "testsupport/WidokTestowy.h"
#include "testsupport/db/DataSetFields.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakeRegonService.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using KvnTestFields::SetText;

class FirmyOknaTest : public SysdbaSessionTest {
protected:
    FirmyOknaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->UserId = QStringLiteral("SYSDBA");
        KluczNowejFirmy = 0;
    }
    void TearDown() override {
        ReleaseForm(form);
        SysdbaSessionTest::TearDown();
    }

    QPointer<TfrmFirmy> form;
};

TEST_F(FirmyOknaTest, TheCardSavesANewFirmAndFindsItAgain) {
    program->Params.WriteAsString(QStringLiteral("GrupyFirm"), QStringLiteral("K"),
                                  QStringLiteral("Kasy Chorych"));
    ASSERT_TRUE(OpenForm(form));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kartoteka firm"));
    EXPECT_TRUE(form->GetUserState(QStringLiteral("NEW")));
    form->KvnTestForm();
    EXPECT_FALSE(form->GetFormState(QStringLiteral("ISDATA")));
    EXPECT_FALSE(form->actFirmaDoSerwera->isVisible());
    form->actNowa->Execute();
    KvnDataSet& firmy = *form->dmFirmy()->Firmy();
    SetText(firmy, "NAZWA", QStringLiteral("Okienna"));
    SetText(firmy, "NIP", QStringLiteral("888-000-11-11"));
    // The provider type and the group are chosen from their lists.
    form->KvnTestForm();
    TKvnDBComboBox* typ = form->Lista(QStringLiteral("TYP_SWD"));
    ASSERT_TRUE(typ && form->Lista(QStringLiteral("GRUPA")));
    EXPECT_EQ(typ->count(), 3);
    typ->setCurrentIndex(typ->findData(QStringLiteral("PR")));
    emit typ->activated(typ->currentIndex());
    EXPECT_EQ(firmy.FieldByName(QStringLiteral("TYP_SWD")).AsString(), QStringLiteral("PR"));
    SetText(firmy, "GRUPA", QStringLiteral("K"));
    EXPECT_EQ(form->Lista(QStringLiteral("GRUPA"))->Value(), QStringLiteral("K"));
    EXPECT_EQ(form->Lista(QStringLiteral("GRUPA"))->Name(), QStringLiteral("Kasy Chorych"));
    form->KvnTestForm();
    EXPECT_TRUE(form->GetFormState(QStringLiteral("EDIT")));
    EXPECT_TRUE(form->GetFormState(QStringLiteral("JESTNIP")));
    form->actZapisz->Execute();
    const int klucz = form->dmFirmy()->KluczFirmy();
    EXPECT_EQ(Db().Select("SELECT NAZWA FROM Firmy WHERE KLUCZ = :k", {klucz}).toString(),
              QStringLiteral("Okienna"));
    form->actWyczysc->Execute();
    form->KvnTestForm();
    EXPECT_FALSE(form->GetFormState(QStringLiteral("ISDATA")));

    // The look-up finds it by the NIP typed without dashes and opens it in the card.
    form->actSzukaj->Execute();
    ASSERT_TRUE(form->SkFirmy);
    TskFirmy& szukaj = *form->SkFirmy;
    EXPECT_EQ(szukaj.windowTitle(), QStringLiteral("Wybór firmy"));
    szukaj.cbRodzaj->SetValue(QStringLiteral("NIP"));
    EXPECT_EQ(szukaj.OpenDataObject()->FindField(QStringLiteral("Rodzaj"))->AsString(),
              QStringLiteral("NIP"));
    szukaj.cbRodzaj->SetValue(QStringLiteral("IDENT"));
    EXPECT_EQ(szukaj.OpenDataObject()->FindField(QStringLiteral("Rodzaj"))->AsString(),
              QStringLiteral("IDENT"));
    szukaj.cbRodzaj->SetValue(QStringLiteral("NIP"));
    szukaj.ePozostale->setText(QStringLiteral("8880001111"));
    szukaj.ePozostale->SendToDataOpenObject();
    szukaj.SeekObject = szukaj.ePozostale;
    szukaj.Seek(false);
    ASSERT_EQ(szukaj.dmFirmy()->Firmy()->RecordCount(), 1);
    szukaj.DoSetResult();
    EXPECT_EQ(form->dmFirmy()->KluczFirmy(), klucz);
    EXPECT_EQ(OstatnioWybranaFirma, QStringLiteral("Okienna"));
}

TEST_F(FirmyOknaTest, TheLookUpModesListCooperativesFinancialEntitiesOrTheOtherFirms) {
    const struct {
        int klucz;
        const char* nazwa;
    } firmy[] = {{71001, "Tryb administrowana"},
                 {71002, "Tryb podmiot"},
                 {71003, "Tryb wspólnota"},
                 {71004, "Tryb zwykła"}};
    for (const auto& f : firmy)
        Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (:k, :n)", {f.klucz, QString::fromUtf8(f.nazwa)});
    Db().Exec("INSERT INTO Nieruchomosci (KLUCZ, WSPOLNOTA, RODZAJ_WLASNOSCI) VALUES (71101, 71003, 'WSG')");
    Db().Exec("INSERT INTO Nieruchomosci (KLUCZ, WSPOLNOTA, RODZAJ_WLASNOSCI) VALUES (71102, 71001, 'ADM')");
    Db().Exec("INSERT INTO Podmioty_finansowe (FIRMA) VALUES (71002)");
    const struct {
        int tryb;
        const char* tytul;
        const char* nazwy;
    } przypadki[] = {
        {0, "Wybór firmy", "Tryb administrowana;Tryb podmiot;Tryb wspólnota;Tryb zwykła"},
        {1, "Wybór wspólnoty", "Tryb wspólnota"},
        {2, "Wybór podmiotu finansowego", "Tryb podmiot"},
        {3, "Wybór firmy", "Tryb administrowana;Tryb podmiot;Tryb zwykła"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        QPointer<TskFirmy> szukaj;
        ASSERT_TRUE(OpenForm(szukaj, {.Args = {p.tryb}}));
        EXPECT_EQ(szukaj->windowTitle(), QString::fromUtf8(p.tytul));
        szukaj->eNazwa->setText(QStringLiteral("Tryb"));
        szukaj->eNazwa->SendToDataOpenObject();
        szukaj->SeekObject = szukaj->eNazwa;
        szukaj->Seek(false);
        QStringList nazwy;
        KvnDataSet& d = *szukaj->dmFirmy()->Firmy();
        for (d.First(); !d.Eof(); d.Next())
            nazwy << d.FieldByName(QStringLiteral("NAZWA")).AsString().trimmed();
        EXPECT_EQ(nazwy.join(u';'), QString::fromUtf8(p.nazwy));
        ReleaseForm(szukaj);
    }
}

TEST_F(FirmyOknaTest, AModalCallHandsOverTheKeyOnlyAfterTheSave) {
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TfrmFirmy&>(window);
        EXPECT_EQ(f.dmFirmy()->Firmy()->FieldByName(QStringLiteral("GRUPA")).AsString(), QStringLiteral("K"));
        EXPECT_FALSE(f.actSzukaj->isVisible());
        f.actAnuluj->Execute();
        return f.ModalResult() == mrOK;
    });
    EXPECT_FALSE(OpenForm(form, {.Args = {0, "K"}, .Modal = true}));
    EXPECT_EQ(KluczNowejFirmy, 0);

    int wskazana = 0;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TfrmFirmy&>(window);
        KvnDataSet& firmy = *f.dmFirmy()->Firmy();
        SetText(firmy, "NAZWA", QStringLiteral("Modalna"));
        SetText(firmy, "NIP", QStringLiteral("8880002222"));
        EXPECT_EQ(KluczNowejFirmy, 0);
        f.actZapisz->Execute();
        return f.ModalResult() == mrOK;
    });
    EXPECT_TRUE(OpenForm(form, {.Args = {0, "K"}, .Modal = true, .OnSetResult = [&](QObject*, KvnDataSet* d) {
                                    wskazana = d->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
                                }}));
    EXPECT_GT(KluczNowejFirmy, 0);
    EXPECT_EQ(wskazana, KluczNowejFirmy);
    EXPECT_EQ(Db().Select("SELECT GRUPA FROM Firmy WHERE KLUCZ = :k", {KluczNowejFirmy}).toString(),
              QStringLiteral("K"));
}

TEST_F(FirmyOknaTest, RegonAnswersFillOnlyEmptyFields) {
    TdmFirmy dm;
    const struct {
        const char* nazwa;
        const char* xml;
        bool pelny;
        const char* nowaNazwa;
        const char* kod;
    } przypadki[] = {
        {"-", "<root><dane><Nazwa>Nowa Sp.</Nazwa><KodPocztowy>31146</KodPocztowy></dane></root>", false,
         "Nowa Sp.", "31-146"},
        {"Stara", "<root><dane><Nazwa>Nowa Sp.</Nazwa><KodPocztowy>31-146</KodPocztowy></dane></root>", false,
         "Stara", "31-146"},
        {"",
         "<root><dane><fiz_nazwisko>Kowal</fiz_nazwisko><fiz_imie1>Jan</fiz_imie1><fiz_imie2/>"
         "<praw_adSiedzKodPocztowy>00950</praw_adSiedzKodPocztowy></dane></root>",
         true, "Kowal Jan ", "00-950"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.xml);
        dm.SetKluczFirmy(0);
        SetText(*dm.Firmy(), "NAZWA", QString::fromUtf8(p.nazwa));
        TfrmFirmyTemplate::UzupelnijZRegonu(*dm.Firmy(), QString::fromUtf8(p.xml), p.pelny);
        EXPECT_EQ(dm.Firmy()->FieldByName(QStringLiteral("NAZWA")).AsString(),
                  QString::fromUtf8(p.nowaNazwa));
        EXPECT_EQ(dm.Firmy()->FieldByName(QStringLiteral("ADRKODPOCZTOWY")).AsString(),
                  QString::fromLatin1(p.kod));
        dm.FirmyAnuluj();
    }
}

// A search finds a local unit by its 14-digit number: REGON14 takes it whole, REGON its first 9
// digits, and so they are stored.
TEST_F(FirmyOknaTest, AFourteenDigitRegonOfASearchIsStoredCutToNine) {
    FakeRegonService regon;
    regon.SetSearchResult(QStringLiteral("8880003333"),
                          {{{QStringLiteral("Regon"), QStringLiteral("01234567800012")},
                            {QStringLiteral("Nazwa"), QStringLiteral("Oddział Łódzki")}}});
    regon.Start();
    program->IniFile.SetParamText(QStringLiteral("[USLUGI]\r\n") + regon.SettingsText());
    TdmFirmy dm;
    dm.SetKluczFirmy(0);
    SetText(*dm.Firmy(), "NIP", QStringLiteral("8880003333"));
    TfrmFirmyTemplate::UzupelnijZRegonu(*dm.Firmy(), DaneRegonWgNip(QStringLiteral("8880003333")), false);
    EXPECT_EQ(dm.Firmy()->FieldByName(QStringLiteral("REGON")).AsString(), QStringLiteral("012345678"));
    dm.FirmyZapisz();
    EXPECT_EQ(Db().Select("SELECT REGON || '/' || REGON14 FROM Firmy WHERE NIP = '8880003333'").toString(),
              QStringLiteral("012345678/01234567800012"));
}

TEST_F(FirmyOknaTest, TheViewersBoxReadsFalseUnlessClosedWithOk) {
    WidokTestowy::Zakres widok;
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& okno = dynamic_cast<TtekstXML&>(window);
        EXPECT_FALSE(okno.CheckBox->isHidden());
        okno.CheckBox->setChecked(true);
        okno.btnOK->click();
        return okno.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(PokazTekstXML(QStringLiteral("<a/>"), true, QStringLiteral("Uzupełnij dane firmy")));
    EXPECT_TRUE(ZaznaczenieCheckBoxa);
    modal.Next([](QWidget& window) {
        dynamic_cast<TtekstXML&>(window).CheckBox->setChecked(true);
        return false;
    });
    EXPECT_FALSE(PokazTekstXML(QStringLiteral("<a/>"), true, QStringLiteral("Uzupełnij dane firmy")));
    EXPECT_FALSE(ZaznaczenieCheckBoxa);
}

} // namespace
