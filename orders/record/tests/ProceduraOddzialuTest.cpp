#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/printouts/pSzpitalnaHistoriaChoroby.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "orders/record/fAgfa.h"
#include "orders/record/fProceduraOddzialu.h"
#include "orders/record/fProceduryOddzialu.h"
#include "orders/record/tests/AgfaStandIn.h"
#include "orders/record/tests/PakietRozszerzen.h"
#include "platform/xml/XmlDocument.h"
#include "registers/records/dmHistoria.h"
#include "signing/gPodpisHistoriiChoroby.h"
#include "signing/rXML.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/KvnModal.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// The viewer's context server of a workstation that has one: it records what it was asked.
constexpr int kPorada = 7481;
constexpr int kOperacja = 7482;

// The procedure window over the stay object of a ward workstation with the right to edit its
// visits, opened from the ward's procedures list; the clock at noon of 20 March 2026.
class ProceduraOddzialuTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        database->Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, MKPM, NAZWA, TYP) VALUES (:k, '89.01', "
                                      "'Porada', 'Z')"),
                       {kPorada});
        database->Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, MKPM, NAZWA, TYP) VALUES (:k, '47.01', "
                                      "'Appendektomia', 'O')"),
                       {kOperacja});
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        program->UserId = QStringLiteral("LEKARZ1");
        for (const char* t :
             {"DELETE FROM RuchOddzialowy", "DELETE FROM NumeryRuchuSzpitalnego",
              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM Pobyty", "DELETE FROM Historia",
              "DELETE FROM Historia_do_wypisu", "DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 7"})
            Db().Exec(QString::fromLatin1(t));
        PrawoDoOddzialu();
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        pobyt = NowyPobyt(Chwila(2026, 3, 18));
        obj->ZamknijWszystko();
        Otworz(pobyt);
        obj->FCanEditOddzial = true;
    }

    void TearDown() override {
        delete lista.data();
        SzpitalTest::TearDown();
    }

    // The list with one new entry of the procedure, current.
    TfrmProceduryOddzialu& Lista(int procedura) {
        OpenForm(
            lista,
            {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("Ward")});
        WTransakcji(nullptr, [&] { lista->NowaProcedura(procedura); });
        lista->ActionList()->UpdateFormState(true, true);
        return *lista;
    }

    // Opens the procedure window from the list and works it.
    void Okno(const std::function<void(TfrmProceduraOddzialu&)>& work) {
        KvnModalScope modal;
        modal.Next([&work](QWidget& w) {
            auto& o = dynamic_cast<TfrmProceduraOddzialu&>(w);
            o.ActionList()->UpdateFormState(true, true);
            work(o);
            return true;
        });
        ASSERT_TRUE(lista->actOpisProcedury->isEnabled());
        lista->actOpisProcedury->Execute();
        EXPECT_TRUE(modal.AllUsed());
    }

    int Wypis(int klucz) {
        return Db().Count(QStringLiteral("SELECT COUNT(*) FROM Historia_do_wypisu WHERE Historia = :k"),
                          {klucz});
    }

    int pobyt = 0;
    QPointer<TfrmProceduryOddzialu> lista;
    KvnClockScope zegar{Chwila(2026, 3, 20, 12)};
    KvnInteractionScope interakcja;
};

TEST_F(ProceduraOddzialuTest, ClosingDuringAnEditIsRefusedAndZamknijSavesFirst) {
    Lista(kPorada);
    Okno([](TfrmProceduraOddzialu& o) {
        EXPECT_LT(o.PageControl->indexOf(o.tsZabieg), 0) << "no operation page for a consultation";
        o.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(o.tsZabieg->isVisible()) << "nor its fields over the procedure's own page";
        o.hide();
        KvnDataSet& h = *o.dmHistoria()->Historia();
        h.Edit();
        h.FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("bez powikłań"));
        o.ActionList()->UpdateFormState(true, true);
        try {
            o.CloseTest();
            ADD_FAILURE() << "closed during an edit";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
        }
        o.actKoniec->Execute();
        EXPECT_FALSE(Edytowany(h));
    });
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT UWAGI FROM Historia WHERE POBYT = :p"), {pobyt}).toString(),
              QStringLiteral("bez powikłań"));
}

TEST_F(ProceduraOddzialuTest, TheDischargeBoxWritesItsRowOnlyWhenTheUserTicksIt) {
    Lista(kPorada);
    const int klucz = lista->dmHistoria()->Historia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    // A procedure kind 'B' of the current stay: the box shows, ticking and unticking write at once.
    Okno([&](TfrmProceduraOddzialu& o) {
        ASSERT_TRUE(o.cbDoWypisu->isVisibleTo(&o));
        EXPECT_FALSE(o.cbDoWypisu->isChecked());
        o.cbDoWypisu->setChecked(true);
        EXPECT_EQ(Wypis(klucz), 1);
        o.cbDoWypisu->setChecked(false);
        EXPECT_EQ(Wypis(klucz), 0);
        o.cbDoWypisu->setChecked(true);
    });
    // Opened again, the window ticks the box itself and writes nothing.
    Okno([&](TfrmProceduraOddzialu& o) { EXPECT_TRUE(o.cbDoWypisu->isChecked()); });
    EXPECT_EQ(Wypis(klucz), 1);
}

TEST_F(ProceduraOddzialuTest, AnEntryOfAnEarlierStayOffersNoEditNoDeletionAndNoDischargeBox) {
    const int dawny = NowyPobyt(Chwila(2026, 2, 1));
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET STAN = 'Z', WYP_DATA = :w WHERE POBYT = :p"),
              {Chwila(2026, 2, 5), dawny});
    const int wizyta =
        Db().Count(QStringLiteral("SELECT WIZYTA FROM RuchOddzialowy WHERE POBYT = :p"), {dawny});
    Db().Exec(
        QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, RODZAJ, PROCEDURA, "
                       "DATA) VALUES (7485, :pa, :po, :w, :z, 'Z', 'B', :pr, :d)"),
        {kPacjent, dawny, wizyta, kOddzial, kPorada, Chwila(2026, 2, 2)});
    obj->ZamknijWszystko();
    Otworz(pobyt);
    Lista(kPorada);
    lista->rgWarunki->button(1)->click();
    KvnDataSet& h = *lista->dmHistoria()->Historia();
    ASSERT_TRUE(h.Locate(QStringLiteral("KLUCZ"), 7485));
    lista->ActionList()->UpdateFormState(true, true);
    Okno([](TfrmProceduraOddzialu& o) {
        EXPECT_FALSE(o.GetFormState(QStringLiteral("BIEZACA")));
        EXPECT_FALSE(o.GetFormState(QStringLiteral("CANEDIT")));
        EXPECT_FALSE(o.actUsun->isEnabled());
        EXPECT_FALSE(o.actCanEdit->isEnabled());
        EXPECT_FALSE(o.cbDoWypisu->isVisibleTo(&o));
    });
}

TEST_F(ProceduraOddzialuTest, TheExtensionWritesAndReadsFieldsAndSetValues) {
    Lista(kOperacja);
    Okno([&](TfrmProceduraOddzialu& o) {
        EXPECT_GE(o.PageControl->indexOf(o.tsZabieg), 0) << "an operation shows its page";
        EXPECT_EQ(o.PageControl->currentWidget(), o.tsZabieg);
        const struct {
            const char* zrodlo;
            const char* pole;
            const char* wartosc;
        } zapisy[] = {{"historia", "DATA", "2020-12-05"},
                      {"HISTORIA", "DATA_DO", "07.12.2020"},
                      {"HISTORIA", "UWAGI", "z rozszerzenia"},
                      {"MEMO", "Opis;Przebieg", "bez powikłań"},
                      {"INNE", "UWAGI", "nic"}};
        for (const auto& z : zapisy)
            EXPECT_EQ(o.ZapisPolaZewnetrzny(QStringLiteral("POLEDANYCH"),
                                            {QString::fromLatin1(z.zrodlo), QString::fromLatin1(z.pole),
                                             QString::fromUtf8(z.wartosc)}),
                      0);
        KvnDataSet& h = *o.dmHistoria()->Historia();
        EXPECT_EQ(h.FieldByName(QStringLiteral("DATA")).AsDateTime(),
                  QDateTime(QDate(2020, 12, 5), QTime(0, 0)));
        EXPECT_EQ(h.FieldByName(QStringLiteral("DATA_DO")).AsDateTime(),
                  QDateTime(QDate(2020, 12, 7), QTime(0, 0)));
        EXPECT_EQ(h.FieldByName(QStringLiteral("UWAGI")).AsString(), QStringLiteral("z rozszerzenia"));
        EXPECT_EQ(o.OdczytPolaZewnetrzny(QStringLiteral("POLEDANYCH"),
                                         {QStringLiteral("MEMO"), QStringLiteral("Opis;Przebieg")})
                      .toString(),
                  QStringLiteral("bez powikłań"));
        EXPECT_FALSE(o.OdczytPolaZewnetrzny(QStringLiteral("POLEDANYCH"),
                                            {QStringLiteral("HISTORIA"), QStringLiteral("BRAK_POLA")})
                         .isValid());
        EXPECT_EQ(o.OdczytPolaZewnetrzny(QStringLiteral("ZAKLAD"), {}).toInt(), kOddzial);
        EXPECT_TRUE(h.FieldByName(QStringLiteral("DANE"))
                        .AsString()
                        .contains(QStringLiteral("Przebieg=bez powikłań")));
        o.actAnuluj->Execute();
    });
}

TEST_F(ProceduraOddzialuTest, APixelAddressAndThePacsDefinitionsOfTheSettingsFile) {
    EXPECT_EQ(
        TfrmHistoriaTemplate::AdresZdjeciaPixel(QStringLiteral("a\\T\\b expacs"), QStringLiteral("<Expacs>")),
        QStringLiteral("a&b <Expacs>"));
    EXPECT_EQ(TfrmHistoriaTemplate::AdresZdjeciaPixel(QStringLiteral("x\\T\\y\\T\\z expacs expacs"),
                                                      QStringLiteral("E")),
              QStringLiteral("x&y&z E expacs"));
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("pacs.ini"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[AGFA]\nNAZWA=Serwer Agfy\n");
    f.close();
    Lista(kPorada);
    for (const bool jest : {true, false}) {
        program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("PACS"),
                                       jest ? plik : katalog.filePath(QStringLiteral("brak.ini")));
        Okno([&](TfrmProceduraOddzialu& o) {
            EXPECT_EQ(o.TypPacs->count(), jest ? 1 : 0) << jest;
            if (jest) {
                EXPECT_EQ(o.TypPacs->itemText(0), QStringLiteral("AGFA=Serwer Agfy"));
            }
            EXPECT_EQ(o.actPACS->isVisible(), jest);
            if (!jest)
                return;
            KvnDataSet& h = *o.dmHistoria()->Historia();
            h.Edit();
            h.FieldByName(QStringLiteral("TYPPACS")).SetAsString(QStringLiteral("AGFA"));
            try {
                o.PokazZdjecie();
                ADD_FAILURE() << "no viewer link, yet it showed";
            } catch (const EKvnError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Brak obsługi serwera PACS Agfy na tym komputerze"));
            }
            o.actAnuluj->Execute();
        });
    }
}

TEST_F(ProceduraOddzialuTest, TheViewerLogsInOnlyWithItsOwnCredentials) {
    QStringList wywolania;
    TfrmAgfa::NowyPrzebieg();
    TfrmAgfa::Kontekst() = [&wywolania] { return std::make_unique<KontekstAgfy>(wywolania); };
    TfrmAgfa::Krypto() = [] { return std::make_unique<KryptoAgfy>(); };
    const auto sprzatanie = qScopeGuard([] {
        TfrmAgfa::Kontekst() = nullptr;
        TfrmAgfa::Krypto() = nullptr;
        TfrmAgfa::NowyPrzebieg();
    });
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("pacs.ini"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[AGFA]\nNAZWA=Serwer Agfy\n");
    f.close();
    program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("PACS"), plik);
    program->UserPassword = QStringLiteral("haslo-bazy");
    Lista(kPorada);
    const int klucz = lista->dmHistoria()->Historia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    Db().Exec(QStringLiteral("UPDATE Historia SET TYPPACS = 'AGFA', ETAPPACS = 'R' WHERE KLUCZ = :k"),
              {klucz});
    lista->OtworzListe();
    const struct {
        const char* uzytkownik;
        const char* haslo; // the older stored form: Base64 of the password
        QString blad;
        QStringList wywolania;
    } cases[] = {
        {"", "", QStringLiteral("Błąd logowania do serwera Agfy"), {}},
        {"radiolog", "", QStringLiteral("Błąd logowania do serwera Agfy"), {}},
        {"radiolog",
         "cGFjcw==",
         {},
         {QStringLiteral("Zaloguj radiolog"),
          QStringLiteral("ADD_TO_DISPLAY_LIST|%1||%2").arg(kPacjent).arg(klucz)}},
    };
    for (const auto& c : cases) {
        wywolania.clear();
        program->IniFile.WriteAsString(QStringLiteral("OSOBA"), QStringLiteral("AGFA.USER"),
                                       QString::fromLatin1(c.uzytkownik));
        program->IniFile.WriteAsString(QStringLiteral("OSOBA"), QStringLiteral("AGFA.PASSWORD"),
                                       QString::fromLatin1(c.haslo));
        Okno([&](TfrmProceduraOddzialu& o) {
            ASSERT_TRUE(o.actPACS->isEnabled()) << c.uzytkownik;
            try {
                o.PokazZdjecie();
                EXPECT_TRUE(c.blad.isEmpty()) << c.uzytkownik;
            } catch (const EKvnError& e) {
                EXPECT_EQ(e.Message(), c.blad) << c.uzytkownik;
            }
        });
        EXPECT_EQ(wywolania, c.wywolania) << c.uzytkownik;
    }
}

TEST_F(ProceduraOddzialuTest, TheExtensionOfTheEntrysSetHearsTheSaveAndItsWritesAreSaved) {
    const QString uwagiPakietu = QStringLiteral("uzupełnione przez pakiet");
    const QList<QStringList> zapisy{
        {QStringLiteral("HISTORIA"), QStringLiteral("UWAGI"), uwagiPakietu},
        {QStringLiteral("MEMO"), QStringLiteral("Opis;Przebieg"), QStringLiteral("bez powikłań")}};
    const struct {
        const char* opis;
        const char* zestaw;
        const char* zdarzenia;
        QList<QStringList> zapisy;
        bool zdarzenie; // the package hears the save
        QString blad;   // the save refused with it
    } cases[] = {
        {"the entry's set asks for the event", "ZABIEGI", "PRZEDZAPISEMPROCEDURY", zapisy, true, {}},
        {"another window's event only", "ZABIEGI", "PRZEDZAPISEMOBSERWACJI", zapisy, false, {}},
        {"an entry without a set registers nothing", "", "PRZEDZAPISEMPROCEDURY", zapisy, false, {}},
        {"the package refuses the save",
         "ZABIEGI",
         "PRZEDZAPISEMPROCEDURY",
         {{QStringLiteral("BLAD"), QStringLiteral("Pakiet odmawia")}},
         true,
         QStringLiteral("Pakiet odmawia")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opis);
        PakietRozszerzen pakiet(QString::fromLatin1(c.zdarzenia), c.zapisy);
        ASSERT_TRUE(pakiet.Gotowy());
        Lista(kPorada);
        const int klucz = lista->dmHistoria()->Historia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        Db().Exec(QStringLiteral("UPDATE Historia SET ZESTAW = :z WHERE KLUCZ = :k"),
                  {QString::fromLatin1(c.zestaw), klucz});
        lista->OtworzListe();
        const QString zestaw = QString::fromLatin1(c.zestaw);
        Okno([&](TfrmProceduraOddzialu& o) {
            EXPECT_EQ(o.FIdentZewnetrzny(), zestaw);
            KvnDataSet& h = *o.dmHistoria()->Historia();
            h.Edit();
            h.FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("wpisane"));
            o.ActionList()->UpdateFormState(true, true);
            try {
                o.actZapisz->Execute();
                EXPECT_TRUE(c.blad.isEmpty()) << "saved";
            } catch (const std::exception& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), c.blad);
                EXPECT_TRUE(Edytowany(h)) << "a refused save keeps the edit";
                // "Zamknij" saves first: refused too, the window stays open in its edit.
                EXPECT_THROW(o.actKoniec->Execute(), std::exception);
                EXPECT_TRUE(Edytowany(h));
                EXPECT_EQ(o.ModalResult(), mrNone);
                o.actAnuluj->Execute();
            }
        });
        QStringList oczekiwany;
        if (!zestaw.isEmpty())
            oczekiwany << QStringLiteral("FormInstall ") + zestaw;
        for (int i = 0; c.zdarzenie && i < (c.blad.isEmpty() ? 1 : 2); ++i)
            oczekiwany << QStringLiteral("%1|PRZEDZAPISEMPROCEDURY|%2|wpisane").arg(zestaw).arg(kOddzial);
        if (!zestaw.isEmpty())
            oczekiwany << QStringLiteral("UnInstall ") + zestaw;
        EXPECT_EQ(pakiet.Log(), oczekiwany) << "registered from the first install to the window's end";
        EXPECT_EQ(ExtFormRegistrationCount(), 0);
        const QString uwagi =
            Db().Select(QStringLiteral("SELECT UWAGI FROM Historia WHERE KLUCZ = :k"), {klucz}).toString();
        const QString dane =
            Db().Select(QStringLiteral("SELECT DANE FROM Historia WHERE KLUCZ = :k"), {klucz}).toString();
        if (!c.blad.isEmpty()) {
            EXPECT_TRUE(uwagi.isEmpty()) << "nothing of a refused save";
        } else if (c.zdarzenie) {
            EXPECT_EQ(uwagi, uwagiPakietu);
            EXPECT_TRUE(dane.contains(QStringLiteral("Przebieg=bez powikłań"))) << dane.toStdString();
        } else {
            EXPECT_EQ(uwagi, QStringLiteral("wpisane"));
        }
        delete lista.data();
    }
}

TEST_F(ProceduraOddzialuTest, TheEntryPrintsThroughTheMedicalHistoryWindowAndBuildsItsSignatureDocument) {
    Db().Exec(QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                             "WARTOSC) VALUES (7, 'O', 'R', 'ODDZIALY', :z, 'PRNODDZIAL', 'SEEK')"),
              {kOddzial});
    Lista(kPorada);
    const int klucz = lista->dmHistoria()->Historia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    QPointer<TprnSzpitalnaHistoriaChoroby> wydruk;
    Okno([&](TfrmProceduraOddzialu& o) {
        KvnDataSet& h = *o.dmHistoria()->Historia();
        h.Edit();
        o.ActionList()->UpdateFormState(true, true);
        EXPECT_FALSE(o.actDrukuj->isEnabled()) << "not during an edit";
        h.Cancel();
        o.ActionList()->UpdateFormState(true, true);
        ASSERT_TRUE(o.actDrukuj->isEnabled());
        o.actDrukuj->Execute();
        wydruk = o.FprnSzpitalnaHistoriaChoroby;
        ASSERT_TRUE(wydruk);
        EXPECT_EQ(wydruk->objSzpitala(), obj.get());
        EXPECT_FALSE(wydruk->isModal());
        EXPECT_EQ(wydruk->ArgsAsString(0), QStringLiteral("PRC"));
        EXPECT_EQ(wydruk->ArgsAsInteger(1), kPorada);
        EXPECT_EQ(wydruk->ArgsAsString(2), QStringLiteral("Porada"));
        EXPECT_EQ(wydruk->ArgsAsInteger(3), klucz);

        // The signature builds the entry's document and opens it in the history signing dialog.
        EXPECT_TRUE(o.actPodpis->isVisible());
        bool pokazany = false;
        KvnModal::Install([&](QWidget& okno) {
            auto& d = dynamic_cast<TdlgPodpisHistoriiChoroby&>(okno);
            pokazany = true;
            EXPECT_EQ(d.ArgsAsString(0), QStringLiteral("S"));
            EXPECT_EQ(d.ArgsAsString(1), QStringLiteral("P"));
            EXPECT_EQ(d.ArgsAsString(2), QStringLiteral("P"));
            EXPECT_EQ(d.ArgsAsInteger(3), klucz);
            EXPECT_EQ(d.objDaneWizyty(), obj.get());
            EXPECT_EQ(d.xmlBiezace->XML(),
                      obj->FieldByName(QStringLiteral("HistoriaChorobyXML"))->AsString().toUtf8());
            return false;
        });
        o.Podpis();
        KvnModal::Install({});
        EXPECT_TRUE(pokazany);
        const XmlDocument dokument =
            XmlDocument::Parse(obj->FieldByName(QStringLiteral("HistoriaChorobyXML"))->AsString().toUtf8());
        EXPECT_EQ(dokument.Root().LocalName(), QStringLiteral("historia-choroby-procedura"));
        EXPECT_FALSE(dokument.Root().FindChild(QStringLiteral("Procedura")).IsNull());
    });
    EXPECT_FALSE(wydruk) << "the printout window goes with the procedure window";
}

} // namespace
