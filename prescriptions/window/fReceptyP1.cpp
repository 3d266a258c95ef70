// The e-prescription actions of the prescriptions window: checks and questions first, then the
// e-prescription module, which keeps its own short transactions around the call to P1; the
// window holds none open while P1 works and tells the outcome afterwards.
#include "prescriptions/window/fRecepty.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "orders/data/dZlecenia.h"
#include "orders/prescriptions/dRecepty.h"
#include "p1/P1PodgladDokumentu.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnClock.h"
#include "prescriptions/eprescription/dE_recepta.h"
#include "prescriptions/window/dReceptyOkna.h"
#include "prescriptions/window/gWystawioneRecepty.h"
#include "registers/patients/dmPacjenci.h"
#include "reports/notifications/dmSMSMail.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/dialogs/KvnDialogs.h"
#include "ui/grid/KvnDBGrid.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>

namespace {

const QString kSystem = QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n");
const QString kForm = QStringLiteral("[FORM]\n");
const QString kBrakDanych = QStringLiteral("Brak danych e-recepty");

} // namespace

// --- Position checks -------------------------------------------------------------------------

void TfrmRecepty::SprawdzPozycje(const KvnDataSet& ANaglowek, const KvnDataSet& APozycja) {
    const QString nazwa = Tekst(APozycja, "NAZWAIOPIS");
    const auto blad = [&](const QString& tekst) { throw EKvnError(tekst + QStringLiteral(" - ") + nazwa); };
    // P1 takes no drug without a name: such a position is never sent.
    if (nazwa.isEmpty()) {
        const KvnField* pozycja = APozycja.FindField(QStringLiteral("POZYCJA"));
        throw EKvnError(QStringLiteral("Brak produktu w pozycji recepty") +
                        (pozycja && pozycja->AsInteger() > 0
                             ? QStringLiteral(" nr ") + QString::number(pozycja->AsInteger())
                             : QString()) +
                        QStringLiteral(", recepty nie wysłano"));
    }
    const QString kreskowy = Tekst(APozycja, "KOD_KRESKOWY");
    if ((APozycja.FieldByName(QStringLiteral("PRODUKT")).AsInteger() > 0 ||
         !Tekst(APozycja, "KOD").isEmpty()) &&
        kreskowy.isEmpty())
        blad(QStringLiteral("Brak kodu kreskowego (EAN) produktu"));
    if (Tekst(APozycja, "JM").toUpper() != u"OPK")
        blad(QStringLiteral("Jednostką miary może być tylko opakowanie (opk), można podać ułamkową ilość"));
    const QString dawkowanie = APozycja.FieldByName(QStringLiteral("DAWKOWANIE"))
                                   .AsString()
                                   .split(QRegularExpression(QStringLiteral("\r?\n")))
                                   .join(u' ')
                                   .trimmed();
    if (dawkowanie.size() < 3)
        blad(QStringLiteral("Brak lub za krótki opis dawkowania (min 3 znaki np 3x1)"));
    if (dawkowanie.size() == 3 &&
        !(dawkowanie.at(0).isDigit() && dawkowanie.at(1) == u'x' && dawkowanie.at(2).isDigit()))
        blad(QStringLiteral(
            "3-znakowy opis dawkowania musi być postaci NxM, gdzie N i M są cyframi rozdzielonymi "
            "małym x"));
    if (kreskowy == u"0000000000000" && Tekst(APozycja, "IDPROD").isEmpty())
        blad(QStringLiteral("Dla kodu kreskowego 0000000000000 brak identyfikatora CSIOZ"));
    const bool pelnoplatny = Tekst(APozycja, "ODPLATNOSC") == u"100" && Tekst(APozycja, "Senior") != u"S";
    if (!pelnoplatny && Tekst(ANaglowek, "KASACHORYCH") == u"X")
        blad(QStringLiteral("Brak płatnika dla leku z obniżoną płatnością"));
    if (Tekst(ANaglowek, "TYPRECEPTY") == u"9" &&
        (APozycja.FieldByName(QStringLiteral("SUBST_CZ_ILOSC")).AsFloat() == 0.0 ||
         Tekst(APozycja, "SUBST_CZ_JEDN").isEmpty()))
        blad(QStringLiteral("Brak danych o ilości substancji czynnej dla Rpw"));
}

void TfrmRecepty::SprawdzLekarza() const {
    const TKvnProgram* program = TKvnProgram::Current();
    if (!program || Liczba(*FdmRecepty->NaglowekRecepty(), "LEKARZ") != program->UserKey)
        throw EKvnError(QStringLiteral("Lekarz na recepcie różny od bieżącego użytkownika"));
}

void TfrmRecepty::SprawdzPozycjeRecepty() {
    FdmRecepty->Synchronizuj(QStringLiteral("N"));
    KvnDataSet& n = *FdmRecepty->NaglowekRecepty();
    KvnDataSet& r = *FdmRecepty->Recepty();
    const int klucz = Liczba(n, "KLUCZ");
    FdmRecepty->Synchronizuj(QString());
    const auto poKontroli = qScopeGuard([&] {
        if (r.Active()) {
            r.Refresh();
            r.Locate(QStringLiteral("RECEPTA"), klucz);
        }
        FdmRecepty->Synchronizuj(QStringLiteral("P"));
    });
    for (; !r.Eof() && Liczba(r, "RECEPTA") == klucz; r.Next())
        SprawdzPozycje(n, r);
}

// --- Calls -----------------------------------------------------------------------------------

bool TfrmRecepty::Wywolanie(const QString& ATekst, const std::function<bool()>& ACall) {
    FWCzasieOperacji = true;
    ActionList()->UpdateFormState(true, true);
    StatusBar->showMessage(ATekst);
    QCoreApplication::processEvents();
    const auto koniec = qScopeGuard([this] {
        StatusBar->clearMessage();
        FWCzasieOperacji = false;
        ActionList()->UpdateFormState(true, true);
    });
    const KvnWaitCursor kursor;
    return ACall();
}

void TfrmRecepty::Czekaj(int AMilisekundy) {
    const KvnClock& zegar = KvnClock::Instance();
    const qint64 koniec = zegar.TickCount() + AMilisekundy;
    QEventLoop petla;
    QTimer krok;
    krok.setInterval(50);
    QObject::connect(&krok, &QTimer::timeout, &petla, [&] {
        if (zegar.TickCount() >= koniec)
            petla.quit();
    });
    while (zegar.TickCount() < koniec) {
        krok.start();
        petla.exec();
    }
}

void TfrmRecepty::OdswiezPoP1() {
    OdznaczPozycje();
    ActionList()->UpdateFormState(true, true);
}

void TfrmRecepty::Wyslij(bool APonownie) {
    SprawdzLekarza();
    if (!Question(APonownie ? QStringLiteral("Czy pobrać dane recepty z P1 ?")
                            : QStringLiteral("Czy wysłać receptę do systemu P1 ?")))
        return;
    if (!APonownie)
        SprawdzPozycjeRecepty();
    OdznaczPozycje();
    FWyslanoDoP1 = Wywolanie(QStringLiteral("Wysyłanie recepty do P1"),
                             [this] { return FdmE_recepta->WyslijRecepte(); });
    if (!FWyslanoDoP1 && !FdmE_recepta->Blad() && !FdmE_recepta->Ostrzezenie()) {
        FWCzasieOperacji = true;
        ActionList()->UpdateFormState(true, true);
        StatusBar->showMessage(QStringLiteral("Oczekiwanie na przetworzenie recepty w P1"));
        {
            const auto koniec = qScopeGuard([this] { FWCzasieOperacji = false; });
            Czekaj(CzasOczekiwaniaMs);
        }
        FWyslanoDoP1 = Wywolanie(QStringLiteral("Pobieranie danych recepty przetworzonej w P1"),
                                 [this] { return FdmE_recepta->WyslijRecepte(); });
    }
    OdswiezPoP1();
    KomunikatWysylki();
}

void TfrmRecepty::KomunikatWysylki() {
    const QString ostrzezenia =
        FdmE_recepta->Ostrzezenie() ? QStringLiteral("(Wystąpiły ostrzeżenia)") : QString();
    if (FdmE_recepta->Blad() && FdmE_recepta->BrakZadania())
        ShowMsg(QStringLiteral("Recepta została usunięta z P1 i należy ją ponownie wysłać"));
    else if (FdmE_recepta->Blad())
        ShowMsg(QStringLiteral("Wystąpiły błędy przy przetwarzaniu recepty"));
    else if (FWyslanoDoP1)
        ShowMsg(QStringLiteral("Recepta została wysłana i zaakceptowana w P1\n") + ostrzezenia);
    else
        ShowMsg(QStringLiteral("Recepta została wysłana i jest przetwarzana w P1\n"
                               "Spróbuj za chwilę (do 10 min) pobrać jej dane z P1\n") +
                ostrzezenia);
}

void TfrmRecepty::OdczytPoBledzie() {
    if (!Question(QStringLiteral("Czy odczytać dane recepty w systemie P1 ?")))
        return;
    OdznaczPozycje();
    FOdczytano = Wywolanie(QStringLiteral("Odczyt danych recepty w P1"),
                           [this] { return FdmE_recepta->OdczytDanychPakietu(); });
    OdswiezPoP1();
    ShowMsg(FOdczytano ? QStringLiteral("Dane pobrano")
                       : QStringLiteral("Brak recepty w P1, usunięto informację o wysłaniu"));
}

void TfrmRecepty::OdczytStatusow() {
    SprawdzLekarza();
    if (!Question(QStringLiteral("Czy pobrać statusy recepty w systemie P1 ?")))
        return;
    OdznaczPozycje();
    Wywolanie(QStringLiteral("Odczyt statusów recepty w P1"),
              [this] { return FdmE_recepta->OdczytStatusow(); });
    OdswiezPoP1();
    ShowMsg(QStringLiteral("Statusy pobrano"));
}

void TfrmRecepty::Anulowanie() {
    if (!Question(QStringLiteral("Czy anulować receptę ?")))
        return;
    const bool wyslana = GetFormState(QStringLiteral("WYSLANADOP1"));
    if (wyslana && !Question(QStringLiteral("Recepta jest zarejestrowana w systemie P1\n"
                                            "Anulowanie recepty wymaga także anulowania w P1\n"
                                            "Czy kontynuować anulowanie ?")))
        return;
    KvnDataSet& n = *FdmRecepty->NaglowekRecepty();
    const int klucz = Liczba(n, "KLUCZ");
    try {
        if (wyslana) {
            Wywolanie(QStringLiteral("Anulowanie recepty"),
                      [this] { return FdmE_recepta->AnulowanieRecepty(); });
            if (FdmE_recepta->IloscPozycjiDoAnulowania() == 0)
                throw EKvnError(QStringLiteral("Brak pozycji recepty do anulowania"));
        }
        // The mark is a record of what happened in P1: written by key, whatever else the header holds.
        if (!wyslana || FdmE_recepta->IloscAnulowanych() > 0) {
            TdmReceptyOkna::OznaczAnulowana(klucz);
            n.Refresh();
            n.Locate(QStringLiteral("KLUCZ"), klucz);
            FdmRecepty->Recepty()->Refresh();
        }
    } catch (...) {
        if (Edytowany(n))
            FdmRecepty->NaglowekAnuluj();
        if (Edytowany(*FdmRecepty->Recepty()))
            FdmRecepty->ReceptyAnuluj();
        n.Refresh();
        FdmRecepty->Recepty()->Refresh();
        throw;
    }
    OdswiezPoP1();
    if (!wyslana)
        return;
    const QString ostrzezenia = FdmE_recepta->IloscOstrzezen() > 0
                                    ? QStringLiteral("(wystąpiły ostrzeżenia : %1, sprawdź status recepty)")
                                          .arg(FdmE_recepta->IloscOstrzezen())
                                    : QString();
    const QString bledy = FdmE_recepta->IloscBledow() > 0
                              ? QStringLiteral("(wystąpiły błędy : %1, sprawdź status recepty)")
                                    .arg(FdmE_recepta->IloscBledow())
                              : QString();
    ShowMsg(QStringLiteral("Anulowano pozycji recepty : %1/%2\n%3\n%4")
                .arg(FdmE_recepta->IloscAnulowanych())
                .arg(FdmE_recepta->IloscPozycjiDoAnulowania())
                .arg(ostrzezenia, bledy));
}

// --- Documents -------------------------------------------------------------------------------

void TfrmRecepty::Pokaz(bool AWPrzegladarce) {
    const KvnDataSet* r = FdmRecepty->Recepty();
    if (!MaWiersz(r) || r->FieldByName(QStringLiteral("XML")).IsNull())
        throw EKvnError(kBrakDanych);
    if (TdmZlecenia::TransformataP1().trimmed().isEmpty())
        throw EKvnError(QStringLiteral("Brak w systemie transformaty dokumentów P1 (*.xsl)"));
    // The browser view's folder is private to this showing; the one before goes first.
    if (AWPrzegladarce)
        FPodglad->Usun();
    FPodglad->Pokaz(r->FieldByName(QStringLiteral("XML")).AsString(), AWPrzegladarce);
}

void TfrmRecepty::ZapiszDoPliku(bool AOdpowiedz) {
    const KvnDataSet* d = AOdpowiedz ? static_cast<KvnDataSet*>(FdmRecepty->NaglowekRecepty())
                                     : static_cast<KvnDataSet*>(FdmRecepty->Recepty());
    const QString pole = AOdpowiedz ? QStringLiteral("P1_RESPONSE") : QStringLiteral("XML");
    if (!MaWiersz(d) || d->FieldByName(pole).IsNull())
        throw EKvnError(kBrakDanych);
    const QString plik = QFileDialog::getSaveFileName(
        this, {}, {}, QStringLiteral("Pliki XML (*.xml);;Wszystkie pliki (*.*)"));
    if (plik.isEmpty())
        return;
    QSaveFile f(plik.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) || plik.contains(u'.')
                    ? plik
                    : plik + QStringLiteral(".xml"));
    const QByteArray tresc = "\xEF\xBB\xBF" + d->FieldByName(pole).AsString().toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(tresc) != tresc.size() || !f.commit())
        throw EKvnError(QStringLiteral("Nie można zapisać pliku %1").arg(f.fileName()));
}

// --- PIN and history -------------------------------------------------------------------------

void TfrmRecepty::PinDoSMS() {
    const QString telefon = FdmPacjenci ? FdmPacjenci->TelefonSMS() : QString();
    if (telefon.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych o telefonie pacjenta z obsługą SMS"));
    if (!Question(QStringLiteral("Czy wysłać PIN recepty SMS-em do pacjenta ?")))
        return;
    const KvnDataSet& n = *FdmRecepty->NaglowekRecepty();
    TdmSMSMail sms;
    sms.UstawieniaMail(FPowMailHost, FPowMailAdres, FPowMailHaslo, FPowMailPort);
    sms.UstawieniaSMS(FPowSMSDostawca, FPowSMSServiceID, FPowSMSNazwa, FPowSMSUser, FPowSMSHaslo, FPowSMSSSL);
    const TKvnProgram* program = TKvnProgram::Current();
    sms.Lista_wysylekWyczysc();
    sms.ListaWysylekOtwarciePustej(QStringLiteral("G"), program ? program->OrgUnitKey() : 0);
    sms.Lista_wysylekAppend(QStringLiteral("S"));
    KvnDataSet& lista = sms.Lista_wysylek();
    lista.FieldByName(QStringLiteral("OPIS")).SetAsString(QStringLiteral("PIN recepty"));
    lista.FieldByName(QStringLiteral("MAIL"))
        .SetAsString(
            QStringLiteral("PIN recepty : %1, z dnia %2 (wysłano z systemu S.VORN)")
                .arg(Tekst(n, "P1_PIN"), Data(n, "DATAWYSTAWIENIA").toString(QStringLiteral("dd-MM-yyyy"))));
    sms.Lista_wysylekZapisz();
    const int klucz = Liczba(lista, "KLUCZ");
    sms.Paczki_wysylekOtwarcie(klucz);
    sms.Wysylki_pacjentaOtwarcie(klucz);
    sms.Wysylki_pacjentaAppend();
    KvnDataSet& wysylka = sms.Wysylki_pacjenta();
    wysylka.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(Liczba(n, "PACJENT"));
    wysylka.FieldByName(QStringLiteral("ADRSMS")).SetAsString(telefon);
    if (FdmRecepty->FPacjenci && MaWiersz(FdmRecepty->FPacjenci))
        wysylka.FieldByName(QStringLiteral("ADRMAIL")).SetAsString(Tekst(*FdmRecepty->FPacjenci, "ADRMAIL"));
    sms.Wysylki_pacjentaZapisz();
    sms.InicjowanieWysylki();
    if (!sms.BiezaceDoWysylki()) {
        ShowMsg(QStringLiteral("Błędne dane do wysyłki"));
        return;
    }
    bool wyslano = false;
    {
        const KvnWaitCursor kursor;
        wyslano = sms.WyslijDoWysylki(StatusBar);
    }
    ShowMsg(wyslano ? QStringLiteral("PIN recepty wysłany")
                    : QStringLiteral("UWAGA : Wystąpiły błędy wysyłki\n\r") + sms.BladWysylkiSMS);
}

void TfrmRecepty::Historia() {
    QPointer<TdlgWystawioneRecepty> dialog;
    ExecuteDialog(dialog, TKontekstWystawionychRecept{FdmE_recepta.get()});
}

// --- Building the actions --------------------------------------------------------------------

void TfrmRecepty::BudujAkcjeP1() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnAction>(list, caption, ZCzekaniem(states));
    };
    const QString wizyta = kSystem + kForm + QStringLiteral("!EDIT\n");
    const QString wysylka =
        wizyta +
        QStringLiteral("BIEZACARECEPTA\nSADANERECEPTY\n!ANULOWANAWIZYTA\n!ANULOWANA\nJESTLEKARZ\nP1\n");
    actP1_wyslanieRecepty = akcja(QStringLiteral("Wyślij receptę do systemu P1"),
                                  wysylka + QStringLiteral("!WYSLANADOP1\n!BLEDYP1\n[USER]\nNEW\n"));
    actP1_wyslanieRecepty->OnExecute = [this](QObject*) { Wyslij(false); };
    actP1_ponowneWyslanie = akcja(QStringLiteral("Pobieranie danych recepty przetworzonej w P1"),
                                  wysylka + QStringLiteral("OCZEKUJACAWP1\n[USER]\nNEW\n"));
    actP1_ponowneWyslanie->OnExecute = [this](QObject*) { Wyslij(true); };
    actP1_OdczytPoBledzie = akcja(QStringLiteral("Odczyt danych recepty po błędzie wysyłki"),
                                  wysylka + QStringLiteral("BLEDYP1\n[USER]\nNEW\n"));
    actP1_OdczytPoBledzie->OnExecute = [this](QObject*) { OdczytPoBledzie(); };
    actP1_odczytStatusow = akcja(
        QStringLiteral("Odczyt statusów recepty w P1"),
        wizyta + QStringLiteral("SADANERECEPTY\nWYSLANADOP1\n!OCZEKUJACAWP1\nJESTLEKARZ\nP1\n[USER]\nNEW\n"));
    actP1_odczytStatusow->OnExecute = [this](QObject*) { OdczytStatusow(); };
    actAnulowanieRecepty = akcja(
        QStringLiteral("Anulowanie recepty"),
        wizyta + QStringLiteral(
                     "LEKARZRECEPTY\nSADANERECEPTY\n!ANULOWANA\n!OCZEKUJACAWP1\n!BLEDYP1\n[USER]\nEDIT\n"));
    actAnulowanieRecepty->OnExecute = [this](QObject*) { Anulowanie(); };
    const QString dokument = kForm + QStringLiteral("!EDIT\nSADANERECEPTY\n!OCZEKUJACAWP1\nP1\n");
    actP1_PokazProg =
        akcja(QStringLiteral("Pokaż e-receptę w programie"), dokument + QStringLiteral("XML\n"));
    actP1_PokazProg->OnExecute = [this](QObject*) { Pokaz(false); };
    actP1_PokazPrzegladarka =
        akcja(QStringLiteral("Pokaż e-receptę w przeglądarce"), dokument + QStringLiteral("XML\n"));
    actP1_PokazPrzegladarka->OnExecute = [this](QObject*) { Pokaz(true); };
    actP1_Zapisz = akcja(QStringLiteral("Zapisz e-receptę do pliku"), dokument + QStringLiteral("XML\n"));
    actP1_Zapisz->OnExecute = [this](QObject*) { ZapiszDoPliku(false); };
    actP1_RZapisz =
        akcja(QStringLiteral("Zapisz odpowiedź P1 do pliku"), dokument + QStringLiteral("RESPONSE\n"));
    actP1_RZapisz->OnExecute = [this](QObject*) { ZapiszDoPliku(true); };
    actP1_PinDoSMS =
        akcja(QStringLiteral("Wyślij PIN recepty SMS-em"),
              kForm + QStringLiteral("!EDIT\nBIEZACARECEPTA\nSADANERECEPTY\nDOSTEPNYSMS\nWYSLANADOP1\n"
                                     "!OCZEKUJACAWP1\nP1\n"));
    actP1_PinDoSMS->OnExecute = [this](QObject*) { PinDoSMS(); };
    actP1_Historia = akcja(QStringLiteral("Historia"), wizyta + QStringLiteral("JESTLEKARZ\nP1\n"));
    actP1_Historia->OnExecute = [this](QObject*) { Historia(); };
}
