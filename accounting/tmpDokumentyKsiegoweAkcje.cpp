// The standard actions of the register windows: their captions, state lines and handlers.

#include "accounting/KvnCheckListDialog.h"
#include "accounting/PolaZbioru.h"
#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/pPK.h"
#include "accounting/sDokumentyKsiegowe.h"
#include "accounting/tmpDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnQuery.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/KvnSystemData.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/PlanKont.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dialogs/KvnInfo.h"

#include <QMenu>
#include <QScopeGuard>
#include <QSet>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool JestSysdba() {
    return TKvnSystemData::Program().UserId.trimmed().toUpper() == QLatin1String("SYSDBA");
}

void Zapytaj(const QString& pytanie) {
    if (!Question(pytanie))
        throw EKvnAbort();
}

} // namespace

void TfrmDokumentyKsiegoweTemplate::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const char* name, const char* caption, const char* states) {
        auto* a = new TKvnAction(list, QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->SetActionStates(QString::fromLatin1(states));
        return a;
    };
    const auto bazodanowa = [list](const char* name, const char* caption, const char* states) {
        auto* a = new TKvnDBAction(list, QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->SetActionStates(QString::fromLatin1(states));
        return a;
    };
    // State-only actions carry a state line for the controls linked to them; the read-only
    // switches change only whether those controls are read-only.
    const auto dostepnosc = [list](const char* name, const char* states, bool tylkoOdczyt) {
        auto* a = new TKvnCustomAction(list);
        a->setObjectName(QString::fromLatin1(name));
        a->SetActionStates(QString::fromLatin1(states));
        if (tylkoOdczyt) {
            a->AlterEnabled = false;
            a->AlterReadOnly = true;
        }
        return a;
    };
    const char* pkUsun =
        "[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\nJESTPOZYCJA\n!EDIT\n!PRZETWARZANIE\n[USER]\nNEW\nPKNEW\n";
    const char* wybor = "[FORM]\nJESTDEFINICJA\n!EDIT\n!SEEKING\n!PRZETWARZANIE\n[USER]\nSEEK\n";
    const char* nowy =
        "[FORM]\nJESTDEFINICJA\n!BLOKADAREJESTRU\n!EDIT\n!SEEKING\n!PRZETWARZANIE\n[USER]\nNEW\n";

    actKoniec->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n!PRZETWARZANIE\n"));
    actDokWybor = akcja("actDokWybor", "Wyszukanie dokumentu z możliwością dokowania", wybor);
    actDokModalWybor = akcja("actDokModalWybor", "Wyszukanie dokumentu bez dokowania", wybor);
    actDokNowy = akcja("actDokNowy", "Nowy dokument", nowy);
    actDokKorekta = akcja("actDokKorekta", "Korekta dokumentu", nowy);
    actDokZapisz = bazodanowa("actDokZapisz", "Zapisz zmiany dokumentu",
                              "[FORM]\nEDYCJADOKUMENTU\n!TYLKODOODCZYTU\n!PRZETWARZANIE\n[USER]\nEDIT\n");
    actDokAnuluj =
        akcja("actDokAnuluj", "Anuluj zmiany dokumentu", "[FORM]\nEDYCJADOKUMENTU\n!PRZETWARZANIE\n");
    actDokUsun =
        bazodanowa("actDokUsun", "Usuń dokument",
                   "[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\n!JESTPARAGON\n!JESTKOREKTADODOKUMENTU\n!EDIT\n"
                   "!SEEKING\n!JESTXML\n!PRZETWARZANIE\n[USER]\nNEW\n");
    actPKUsun = bazodanowa("actPKUsun", "Usuń dekretację dokumentu", pkUsun);
    actPKUsunAutomat = bazodanowa("actPKUsunAutomat", "Usuń automatyczną dekretację dokumentu", pkUsun);
    actUsunBezAutomatu = bazodanowa("actUsunBezAutomatu", "Usuń ręczną dekretację dokumentu", pkUsun);
    actPozDokNowa =
        akcja("actPozDokNowa", "Nowa pozycja dekretacji",
              "[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\n!EDIT\n!PRZETWARZANIE\n[USER]\nEDIT\nPKEDIT\n");
    actPozDokZapisz =
        bazodanowa("actPozDokZapisz", "Zapisz zmiany pozycji dekretu",
                   "[FORM]\nEDYCJAPOZYCJI\n!TYLKODOODCZYTU\n!PRZETWARZANIE\n[USER]\nEDIT\nPKEDIT\n");
    actPozDokAnuluj =
        akcja("actPozDokAnuluj", "Anuluj zmiany pozycji dekretu", "[FORM]\nEDYCJAPOZYCJI\n!PRZETWARZANIE\n");
    actPozDokUsun =
        bazodanowa("actPozDokUsun", "Usuń pozycję dekretu",
                   "[FORM]\nJESTDOKUMENT\nJESTPOZYCJA\n!TYLKODOODCZYTU\n!EDIT\n!AUTOMAT\n!PRZETWARZANIE\n"
                   "[USER]\nEDIT\nPKEDIT\n");
    actWyczysc = akcja("actWyczysc", "Wyczyść", "[FORM]\nJESTDOKUMENT\n!EDIT\n!SEEKING\n!PRZETWARZANIE\n");
    actDrukuj = akcja("actDrukuj", "Drukuj dokument", "[FORM]\nJESTDOKUMENT\n!EDIT\n!PRZETWARZANIE\n");
    actDrukujPK =
        akcja("actDrukujPK", "Drukuj PK", "[FORM]\nJESTDOKUMENT\nJESTPOZYCJA\n!EDIT\n!PRZETWARZANIE\n");
    actUtworzKorekte =
        bazodanowa("actUtworzKorekte", "Utwórz dane korekty",
                   "[FORM]\nJESTDOKUMENT\nKOREKTA\nJESTKORYGOWANYDOK\n!TYLKODOODCZYTU\n"
                   "!JESTKOREKTAZWYKLA\nJESTKONTRAHENT\n!EDIT\n!PRZETWARZANIE\n[USER]\nNEW\nDODNEW\n");
    actSterowanieDostepne = dostepnosc("actSterowanieDostepne",
                                       "[FORM]\n!EDIT\n!SEEKING\n!JESTDOKUMENT\n!PRZETWARZANIE\n", false);
    actWykazyDostepne = dostepnosc("actWykazyDostepne", "[FORM]\n!EDIT\n!PRZETWARZANIE\n", false);
    actEdycjaDokumentuDostepna = dostepnosc(
        "actEdycjaDokumentuDostepna",
        "[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\n!JESTPARAGON\n!JESTKOREKTADODOKUMENTU\n!EDYCJAPOZYCJI\n"
        "!EDYCJAZEWNETRZNA\n!JESTXML\n!PRZETWARZANIE\n[USER]\nEDIT\n",
        true);
    actEdycjaNowegoDokumentuDostepna =
        dostepnosc("actEdycjaNowegoDokumentuDostepna",
                   "[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\n!EDYCJAPOZYCJI\n!EDYCJAZEWNETRZNA\nNOWYDOKUMENT\n"
                   "!PRZETWARZANIE\n[USER]\nEDIT\n",
                   true);
    actEdycjaPozycjiDostepna =
        dostepnosc("actEdycjaPozycjiDostepna",
                   "[FORM]\nJESTDOKUMENT\nJESTPOZYCJA\n!TYLKODOODCZYTU\n!AUTOMAT\n!EDYCJADOKUMENTU\n"
                   "!EDYCJAZEWNETRZNA\n!PRZETWARZANIE\n[USER]\nEDIT\nPKEDIT\n",
                   true);
    actEdycjaPozycjiAutomatuDostepna =
        dostepnosc("actEdycjaPozycjiAutomatuDostepna",
                   "[FORM]\nJESTDOKUMENT\nJESTPOZYCJA\n!TYLKODOODCZYTU\n!EDYCJADOKUMENTU\n!EDYCJAZEWNETRZNA\n"
                   "!PRZETWARZANIE\n[USER]\nEDIT\nPKEDIT\n",
                   true);
    actEdycjaNowejPozycjiDostepna =
        dostepnosc("actEdycjaNowejPozycjiDostepna",
                   "[FORM]\nJESTDOKUMENT\nJESTPOZYCJA\n!TYLKODOODCZYTU\n!AUTOMAT\n!EDYCJADOKUMENTU\n"
                   "!EDYCJAZEWNETRZNA\nNOWAPOZYCJA\n!PRZETWARZANIE\n[USER]\nEDIT\nPKEDIT\n",
                   true);
    actPrzenumerowaniePozycji = bazodanowa(
        "actPrzenumerowaniePozycji", "Przenumerowanie pozycji dekretu",
        "[FORM]\nJESTDOKUMENT\nJESTPOZYCJA\n!EDIT\n!TYLKODOODCZYTU\n!PRZETWARZANIE\n[USER]\nEDIT\nPKEDIT\n");
    actUzgodnienieObrotow =
        bazodanowa("actUzgodnienieObrotow", "Uzgodnienie obrotów dokumentu",
                   "[FORM]\nJESTDOKUMENT\n!EDIT\nUZGADNIANIEOBROTOW\n!PRZETWARZANIE\n[USER]\nEDIT\nPKEDIT\n");
    actOdblokowanie = bazodanowa(
        "actOdblokowanie", "Usunięcie akceptacji dokumentu",
        "[FORM]\nJESTDOKUMENT\n!EDIT\nZATWIERDZONY\n!PRZETWARZANIE\nMIESIACDOZAPISU\n[USER]\nEDIT\n");
    actEdycjaDanychKorekty = dostepnosc(
        "actEdycjaDanychKorekty",
        "[FORM]\nJESTDOKUMENT\n!JESTPOZYCJA\n!TYLKODOODCZYTU\n!JESTPARAGON\n!JESTKOREKTADODOKUMENTU\n"
        "JESTKONTRAHENT\nKOREKTA\n!PRZETWARZANIE\n[USER]\nEDIT\nDODEDIT\n",
        true);
    actAkceptacja =
        bazodanowa("actAkceptacja", "Akceptacja",
                   "[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\n!EDIT\n!SEEKING\n!ZATWIERDZONY\nDOZATWIERDZENIA\n"
                   "!PRZETWARZANIE\n[USER]\nNEW\nAKCEPTACJA\n");
    actDefinicjaDekretacji =
        akcja("actDefinicjaDekretacji", "Definicja dekretacji",
              "[FORM]\nJESTDEFINICJA\n!BLOKADAREJESTRU\n!EDIT\n!SEEKING\n!PRZETWARZANIE\n");
    actWykazKorekt =
        akcja("actWykazKorekt", "Wykaz korekt dokumentu", "[FORM]\nJESTDOKUMENT\n!EDIT\n!PRZETWARZANIE\n");
    act4_5 =
        bazodanowa("act4_5", "Księguj 4-ki z 5-tek",
                   "[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\n!EDIT\n!PRZETWARZANIE\n[USER]\nEDIT\nPKEDIT\n");

    frmPopupMenu->addAction(actOdblokowanie);
    frmPopupMenu->addSeparator();
    actOdblokowanie->setVisible(false);
    actDefinicjaDekretacji->setVisible(false);

    TdmDokumentyKsiegowe* dm = FdmDokumentyKsiegowe;
    actDokWybor->OnExecute = [this](QObject*) { WybierzDokument(false); };
    actDokModalWybor->OnExecute = [this](QObject*) { WybierzDokument(true); };
    actDokNowy->OnExecute = [this](QObject*) { UtworzNowyDokument(); };
    actDokKorekta->OnExecute = [this, dm](QObject*) {
        WyczyscDane();
        SetBiezacyDokument(0);
        if (FBiezacyDokument > 0) {
            KvnDataSet& h = *dm->DokumentyKsiegowe();
            DoEdycji(h);
            h.FieldByName(QStringLiteral("VATKOREKTA")).SetAsString(QStringLiteral("T"));
        }
        OdswiezRezerwacje();
    };
    actDokZapisz->InsideTransaction = [dm](QObject*) { dm->DokumentyZapisz(); };
    actDokZapisz->AfterCommit = [this](QObject*) { OdswiezSzukanie(); };
    actDokAnuluj->OnExecute = [this, dm](QObject*) {
        dm->DokumentyAnuluj();
        FBiezacyDokument = dm->KluczDokumentu();
        if (FBiezacyDokument == 0)
            PoWyczyszczeniuDanych();
    };
    actDokUsun->BeforeTransaction = [dm](QObject*) {
        Zapytaj(QStringLiteral("Czy usunąć bieżący dokument ?"));
        if (MaWiersz(dm->PozDokumentowKsiegowych()))
            Zapytaj(QStringLiteral("Dokument nie jest pusty, czy go na pewno usunąć ?"));
    };
    actDokUsun->InsideTransaction = [this, dm](QObject*) {
        dm->DokumentyUsun();
        FBiezacyDokument = 0;
        PoWyczyszczeniuDanych();
    };
    actPKUsun->BeforeTransaction = [](QObject*) {
        Zapytaj(QStringLiteral("Czy usunąć dekretację dokumentu ?"));
    };
    actPKUsun->InsideTransaction = [dm](QObject*) {
        dm->PKUsun(false);
        KvnDataSet& h = *dm->DokumentyKsiegowe();
        DoEdycji(h);
        h.FieldByName(QStringLiteral("WINIEN")).SetAsFloat(0);
        h.FieldByName(QStringLiteral("MA")).SetAsFloat(0);
        dm->DokumentyZapisz();
    };
    actPKUsunAutomat->BeforeTransaction = [](QObject*) {
        Zapytaj(QStringLiteral("Czy usunąć automatyczną dekretację dokumentu ?"));
    };
    actPKUsunAutomat->InsideTransaction = [dm](QObject*) {
        KvnWaitCursor kursor;
        dm->PKUsunPozycje(true, 0);
    };
    actUsunBezAutomatu->BeforeTransaction = [](QObject*) {
        Zapytaj(QStringLiteral("Czy usunąć ręczną dekretację dokumentu ?"));
    };
    actUsunBezAutomatu->InsideTransaction = [dm](QObject*) {
        KvnWaitCursor kursor;
        dm->PKUsunPozycje(false, 0);
    };
    actPozDokNowa->OnExecute = [this, dm](QObject*) {
        dm->NowaPozDok(true);
        if (Typ == u"F" || Typ == u"Z" || Typ == u"R" || Typ == u"V") {
            KvnDataSet& p = *dm->PozDokumentowKsiegowych();
            p.FieldByName(QStringLiteral("SYMBOL")).SetAsString(dm->SymbolDekretacji());
        }
    };
    actPozDokZapisz->InsideTransaction = [dm](QObject*) { dm->PozDokumentowZapisz(); };
    actPozDokZapisz->AfterCommit = [this](QObject*) { OdswiezSzukanie(); };
    actPozDokAnuluj->OnExecute = [dm](QObject*) { dm->PozDokumentowAnuluj(); };
    actPozDokUsun->BeforeTransaction = [](QObject*) {
        Zapytaj(QStringLiteral("Czy usunąć pozycję dekretu ?"));
    };
    actPozDokUsun->InsideTransaction = [dm](QObject*) { dm->PozDokumentowUsun(); };
    actPozDokUsun->AfterCommit = [this](QObject*) { OdswiezSzukanie(); };
    actWyczysc->OnExecute = [this](QObject*) { WyczyscDane(); };
    actDrukujPK->OnExecute = [this, dm](QObject*) {
        if (FprnPK && FprnPK->isVisible())
            return;
        OpenForm(FprnPK, {.Args = {QString(), 0, QString(), FBiezacyDokument},
                          .ParamObject = dm,
                          .Modal = false,
                          .DeleteAfterClose = true,
                          .MasterForm = this});
    };
    actPrzenumerowaniePozycji->BeforeTransaction = [](QObject*) {
        Zapytaj(QStringLiteral("Czy przenumerować pozycje dokumentu ?"));
    };
    actPrzenumerowaniePozycji->InsideTransaction = [dm](QObject*) { dm->PrzenumerujPK(); };
    actUzgodnienieObrotow->BeforeTransaction = [](QObject*) {
        Zapytaj(QStringLiteral("Czy uzgodnić sumy dokumentu PK z sumą obrotów ?"));
    };
    actUzgodnienieObrotow->InsideTransaction = [dm](QObject*) {
        KvnWaitCursor kursor;
        dm->UzgodnijObroty();
    };
    actUzgodnienieObrotow->AfterCommit = [](QObject*) { ShowMsg(QStringLiteral("Uzgodniono")); };
    actOdblokowanie->BeforeTransaction = [](QObject*) {
        // Shown to SYSDBA only; the handler does not rely on that alone.
        if (!JestSysdba())
            throw EKvnError(QStringLiteral("Brak uprawnień"));
        Zapytaj(QStringLiteral("Czy usunąć akceptację dokumentu ?"));
    };
    actOdblokowanie->InsideTransaction = [this](QObject*) { UsunAkceptacje(); };
    actOdblokowanie->AfterCommit = [this](QObject*) {
        OdswiezRezerwacje();
        ShowMsg(QStringLiteral("Akceptacja usunieta"));
    };
    actAkceptacja->BeforeTransaction = [this](QObject*) {
        if (const QString blad = BladAkceptacji(); !blad.isEmpty())
            throw EKvnError(blad);
        if (!QuestionLines({QStringLiteral("Akceptacja uniemożliwi zmiany dokumentu"),
                            QStringLiteral("Czy akceptować bieżący dokument ?")}))
            throw EKvnAbort();
        Zapytaj(QStringLiteral("Czy na pewno akceptować bieżący dokument ?"));
    };
    actAkceptacja->InsideTransaction = [this](QObject*) { Akceptuj(); };
    actAkceptacja->AfterCommit = [this](QObject*) {
        FTylkoDoOdczytu = true;
        OpisStatusu();
    };
    actDefinicjaDekretacji->OnExecute = [this](QObject*) { WyborDefinicjiDekretacji(); };
    actWykazKorekt->OnExecute = [this](QObject*) { PokazKorekty(); };
    act4_5->BeforeTransaction = [](QObject*) {
        if (!QuestionLines({QStringLiteral("Czy księgować na kontach zespołu 4-tego"),
                            QStringLiteral("na podstawie księgowań zespołu 5-tego ?")}))
            throw EKvnAbort();
    };
    act4_5->InsideTransaction = [dm](QObject*) {
        KvnWaitCursor kursor;
        dm->Ksieguj_5_do_4();
    };
}

void TfrmDokumentyKsiegoweTemplate::WybierzDokument(bool AModal) {
    FdmDokumentyKsiegowe->TestPoprawnosciDanych();
    TOpenFormParams params;
    params.Args = {FPodmiot, Typ, FRok, FMiesiac, FDefinicjaDokKsiegowego, FPrawaDoBoBz};
    params.ParamObject = FdmDokumentyKsiegowe;
    params.Modal = AModal;
    params.MasterForm = this;
    params.OnSetResult = [this](QObject*, KvnDataSet* wiersz) {
        if (wiersz)
            DokumentWybrany(wiersz);
    };
    SeekForm = nullptr;
    OpenForm(skDokumentyKsiegowe, params);
    SeekForm = skDokumentyKsiegowe.data();
}

QString TfrmDokumentyKsiegoweTemplate::BladAkceptacji() const {
    const KvnDataSet* h = FdmDokumentyKsiegowe->DokumentyKsiegowe();
    if (!MaWiersz(h))
        return QStringLiteral("Brak dokumentu do akceptacji");
    if (!ZatwierdzaniePustych && !MaWiersz(FdmDokumentyKsiegowe->PozDokumentowKsiegowych()))
        return QStringLiteral("Dokumentu bez dekretacji nie można zaakceptować");
    if (KwotaPola(*h, "WINIEN") != KwotaPola(*h, "MA"))
        return QStringLiteral("Dokumentu nie można zaakceptować: strony Winien i Ma są różne");
    return {};
}

void TfrmDokumentyKsiegoweTemplate::Akceptuj() {
    // The action is enabled only for a balanced document, but it may be run without asking.
    if (const QString blad = BladAkceptacji(); !blad.isEmpty())
        throw EKvnError(blad);
    KvnDataSet& h = *FdmDokumentyKsiegowe->DokumentyKsiegowe();
    DoEdycji(h);
    h.FieldByName(QStringLiteral("ZATWIERDZIL")).SetAsInteger(TKvnSystemData::Program().UserKey);
    FdmDokumentyKsiegowe->DokumentyZapisz();
}

void TfrmDokumentyKsiegoweTemplate::UsunAkceptacje() {
    KvnWaitCursor kursor;
    KvnDataSet& h = *FdmDokumentyKsiegowe->DokumentyKsiegowe();
    h.DisableControls();
    const auto odmroz = qScopeGuard([&h] { h.EnableControls(); });
    DoEdycji(h);
    h.FieldByName(QStringLiteral("ZATWIERDZIL")).Clear();
    FdmDokumentyKsiegowe->DokumentyZapisz();
}

void TfrmDokumentyKsiegoweTemplate::WyborDefinicjiDekretacji() {
    // The check is the handler's own: the action is shown to SYSDBA only, but may be run otherwise.
    if (!JestSysdba())
        throw EKvnError(QStringLiteral("Brak uprawnień"));
    if (!OpisDefDokksiegowego)
        return;
    QStringList slownik;
    QStringList wybrane;
    const auto& skladniki = OpisDefDokksiegowego->Skladniki;
    for (size_t i = 0; i < skladniki.size(); ++i) {
        const TOpisPozDefDokksiegowego& s = *skladniki[i];
        const QString klucz = u'|' + QString::number(i) + u'|';
        QString konto = s.Szablon;
        if (!s.Klucze.trimmed().isEmpty() && PlanKont())
            konto = PlanKont()->SymbolKontaZKluczy(s.Klucze, s.TypDotyczy, s.Dotyczy);
        slownik << klucz + u'=' + s.Ident + QStringLiteral(" : ") + s.Strona + u' ' + konto;
        if (s.DoKsiegowania)
            wybrane << klucz;
    }
    if (!WyborPozycjiListy(slownik, wybrane.join(u';'),
                           QStringLiteral("Wykaz pozycji z automatu dekretacji")))
        return;
    for (size_t i = 0; i < skladniki.size(); ++i)
        skladniki[i]->DoKsiegowania = WybranePozycjeListy.contains(u'|' + QString::number(i) + u'|');
}

QString TfrmDokumentyKsiegoweTemplate::WykazKorekt() const {
    const KvnDataSet* h = FdmDokumentyKsiegowe->DokumentyKsiegowe();
    if (!MaWiersz(h))
        return {};
    return TdmDokumentyKsiegowe::WykazKorekt(Liczba(*h, "KLUCZ"), Tekst(*h, "TYP").trimmed() == u"V",
                                             Liczba(*h, "ORYGINAL"));
}

void TfrmDokumentyKsiegoweTemplate::PokazKorekty() {
    const QString wykaz = WykazKorekt();
    if (wykaz.isEmpty())
        throw EKvnError(QStringLiteral("Dokument nie był korygowany"));
    const KvnDataSet* h = FdmDokumentyKsiegowe->DokumentyKsiegowe();
    const KvnField* opis = h->FindField(QStringLiteral("OpisDokumentu"));
    QString wynik;
    ShowInfo(QStringLiteral("Korekty dla dokumentu : ") + (opis ? opis->AsString() : QString()) + kCrLf +
                 kCrLf + wykaz,
             QStringLiteral("Korekty dokumentu"), true, false, wynik);
}
