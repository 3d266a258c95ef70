#include "clinic/dmRuchPrzychodni.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/dlgNaOddzial.h"
#include "hospital/ward/dlgNoworodek.h"
#include "hospital/ward/fHistoriaPacjenta.h"
#include "orders/data/dZlecenia.h"
#include "orders/record/dlgWypisZeSzpitala.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "testsupport/db/FbTestDatabase.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/shell/KvnBuiltInTexts.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

// The demo database as a ward workstation finds it: the internal ward 103 with its patients and
// beds, the newborn ward 106 with a mother.

namespace {

class DemoOddzialTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { demo = std::make_unique<FbTestDatabase>(QStringLiteral("main"), true); }
    static void TearDownTestSuite() { demo.reset(); }

    void SetUp() override {
        program = std::make_unique<TKvnProgram>();
        module = std::make_unique<TdmDataBase>();
        LoginRequest request;
        request.user = QStringLiteral("SYSDBA");
        request.password = QStringLiteral("dowolne");
        request.program = QString();
        const LoginResult r = Login(*module, demo->Database(), request);
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        module->BindProgram(*program);
        TdmDataBase::SetGlobal(module.get());
        program->UserKey = 1;
        obj = std::make_unique<TobjSzpitala>();
        obj->SetState(QStringLiteral("ODDZIAL"));
        obj->SetTypInstalacji(QStringLiteral("S"));
        obj->UserKey = module->UserKey();
        obj->ConnectionId = module->ConnectionId();
        obj->dmBadanie = new TdmHistoria();
        obj->dmBadanie->objDaneWizyty = obj.get();
    }

    void TearDown() override {
        obj.reset();
        TdmDataBase::SetGlobal(nullptr);
        module.reset();
        program.reset();
    }

    void Oddzial(int AZaklad) {
        obj->SetZaklad(AZaklad);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(AZaklad);
    }

    QVariant Select(const QString& sql, const QVariantList& params = {}) {
        auto query = module->NewQuery();
        return module->IsRecord(*query, {sql}, params) ? query->FieldData(0) : QVariant();
    }

    static inline std::unique_ptr<FbTestDatabase> demo;
    std::unique_ptr<TKvnProgram> program;
    std::unique_ptr<TdmDataBase> module;
    std::unique_ptr<TobjSzpitala> obj;
    KvnInteractionScope interakcja;
};

TEST_F(DemoOddzialTest, ThePatientInBedMovesToTheNewbornWardAndAMotherThereGivesBirth) {
    // Jan Łukasik lies in bed 401 of the internal ward.
    Oddzial(103);
    obj->dmPacjenci()->PacjenciOtworz(101);
    obj->OtwarciePobytuOddzialu(101, 201, false, 1, 103);
    {
        hospital::TdlgNaOddzial d;
        d.ParamObject = static_cast<QObject*>(obj.get());
        d.Install();
        d.WyborOddzialu(106);
        KvnDataSet& ruch = *obj->dmRuchSzpitalny()->RuchOddzialowy();
        ruch.Edit();
        ruch.FieldByName(QStringLiteral("WYP_SWIADCZ")).SetAsString(QStringLiteral("1"));
        interakcja.Script().AnswerNext(true);
        ASSERT_NO_THROW(d.acnZapisz->Execute());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(
        Select(QStringLiteral("SELECT STAN || COALESCE(PACJENT, 0) FROM Lozka WHERE KLUCZ = 401")).toString(),
        QStringLiteral("W0"));
    EXPECT_EQ(Select(QStringLiteral("SELECT ZAKLAD FROM RuchOddzialowy WHERE POBYT = 201 AND WIZYTA = 2 AND "
                                    "STAN = 'O'"))
                  .toInt(),
              106);

    // Ewa Wójcik lies on the newborn ward.
    obj->ZamknijWszystko();
    Oddzial(106);
    TdmRuchSzpitalny lista;
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("TrybWyboruPobytuOddzialu"))->SetAsInteger(2);
    o.FieldByName(QStringLiteral("RuchOddzialuZaklad"))->SetAsInteger(106);
    lista.SzukanieOddzialowe();
    lista.WykazRuchuOddzialowegoOtworz(o);
    ASSERT_TRUE(lista.WykazRuchuOddzialowego()->Locate(QStringLiteral("PACJENT"), 106));
    TdlgNoworodek d;
    d.ParamObject = static_cast<QObject*>(obj.get());
    d.Install();
    d.WyborMatki(*lista.WykazRuchuOddzialowego());
    d.UstawPlec(QStringLiteral("K"));
    obj->dmRuchSzpitalny()
        ->DaneRuchuSzpitalnego()
        ->FieldByName(QStringLiteral("PRZ_DATA"))
        .SetAsDateTime(KvnClock::Instance().Now().addSecs(-60));
    interakcja.Script().AnswerNext(true);
    d.acnZapisz->Execute();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    const int pobyt = obj->dmPobyty()->KluczPobytu();
    EXPECT_EQ(Select(QStringLiteral("SELECT N.NUMER || '/' || N.NOWORODEK FROM NumeryRuchuSzpitalnego N JOIN "
                                    "DaneRuchuSzpitalnego D ON D.KLUCZ = N.KLUCZDANYCH WHERE D.POBYT = :p"),
                     {pobyt})
                  .toString(),
              QStringLiteral("7/1"))
        << "the mother's main-book number";
    EXPECT_EQ(Select(QStringLiteral("SELECT MATKA FROM Pobyty WHERE KLUCZ = :p"), {pobyt}).toInt(), 106);
}

} // namespace

namespace {

// The patient discharged yesterday has her office visits in the history: the family doctor's
// observations and information for the referring doctor, and her rehabilitation.
TEST_F(DemoOddzialTest, TheHistoryShowsTheOfficeVisitsOfThePatientDischargedYesterday) {
    Oddzial(103);
    obj->dmPacjenci()->SetKluczPacjenta(107);
    obj->SetPacjent(107);
    QPointer<TfrmHistoriaPacjenta> okno;
    ASSERT_TRUE(OpenForm(okno, {.Args = {0, QString()}, .ParamObject = obj.get()}));
    const auto tekst = [](QWidget* strona, const char* pole) {
        auto* m = strona->findChild<QPlainTextEdit*>(QStringLiteral("m") + QString::fromLatin1(pole));
        return m ? m->toPlainText().trimmed() : QStringLiteral("<brak>");
    };
    KvnDataSet* wizyty = okno->dmRuchPrzychodni()->WykazRuchuPrzychodni();
    ASSERT_TRUE(wizyty->Locate(QStringLiteral("ZAKLAD"), 104));
    okno->KvnTestForm();
    EXPECT_EQ(tekst(okno->tsGabinety, "WywiadLekarski"),
              QStringLiteral("Bóle głowy i duszność wysiłkowa od dwóch tygodni."));
    EXPECT_TRUE(okno->pcGabinet->isTabVisible(okno->pcGabinet->indexOf(okno->tsDlaKierujacego)));
    EXPECT_FALSE(okno->pcGabinet->isTabVisible(okno->pcGabinet->indexOf(okno->tsRehabilitacja)));
    ASSERT_TRUE(wizyty->Locate(QStringLiteral("ZAKLAD"), 2801));
    okno->KvnTestForm();
    EXPECT_TRUE(okno->pcGabinet->isTabVisible(okno->pcGabinet->indexOf(okno->tsRehabilitacja)));
    EXPECT_EQ(tekst(okno->tsRehabilitacja, "RehCelZabiegow"), QStringLiteral("Poprawa chodu"));
    delete okno.data();
}

} // namespace

namespace {

// Every list of the discharge dialog offers the demo installation's entries, and the dialog's
// defaults are among them.
TEST_F(DemoOddzialTest, EveryListOfTheDischargeDialogIsFilled) {
    InstallBuiltInTexts(*program);
    module->ReloadSystemData();
    // Grzegorz Żurawski lies in bed 402 of the internal ward.
    Oddzial(103);
    obj->dmPacjenci()->PacjenciOtworz(105);
    obj->OtwarciePobytuOddzialu(105, 203, false, 1, 103);
    TdlgWypisZeSzpitala d;
    d.ParamObject = static_cast<QObject*>(obj.get());
    d.Install();
    const struct {
        const char* lista;
        const char* domyslnie; // the code the dialog fills in, described by the list
        const char* opis;
    } listy[] = {
        {"cbWYP_SWIADCZ", "2", "Hospitalizacja"},
        {"cbGL_SWIADCZENIE", "1.1", "Hospitalizacja"},
        {"cbDOD_SWIADCZENIE", "", ""},
        {"cbKODSWIADCZMZ", "0.1", "Leczenie szpitalne"},
        {"cbKODSWIADCZMZ3", "1", "Hospitalizacja"},
        {"cbTRANSPORT_CEL", "", ""},
        {"cbWYP_TRYB", "1", "Zakończenie procesu terapeutycznego lub diagnostycznego"},
        {"cbEfektyLeczenia", "", ""},
        {"cbTRYB", "1", "Przyjęcie planowe"},
        {"cbCHARAKTER", "0", "Hospitalizacja"},
    };
    const QList<TKvnDBComboBox*> wszystkie = d.findChildren<TKvnDBComboBox*>();
    EXPECT_EQ(wszystkie.size(), std::size(listy));
    for (const auto& l : listy) {
        SCOPED_TRACE(l.lista);
        auto* c = d.findChild<TKvnDBComboBox*>(QString::fromLatin1(l.lista));
        ASSERT_TRUE(c);
        EXPECT_GT(c->count(), 0);
        EXPECT_EQ(c->Value(), QString::fromLatin1(l.domyslnie));
        EXPECT_EQ(c->Name(), QString::fromUtf8(l.opis));
    }
    d.reject();
}

} // namespace
