#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/oFinanse.h"
#include "fiscal/KvnDrukarkaFiskalna.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/fDrukParagonu.h"
#include "invoicing/fFaktury.h"
#include "invoicing/pSprzedazZakupy.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/sFirmy.h"
#include "registers/patients/sPacjenci.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <QMenu>
#include <QScopeGuard>

// The receipts of the invoicing window.

void TfrmFaktury::BudujAkcjeParagonu() {
    m_fiskal = std::make_unique<KvnFiskal>();
    if (actWyborKontrahenta) {
        const TKvnAction::Event wybor = actWyborKontrahenta->OnExecute;
        actWyborKontrahenta->OnExecute = [this, wybor](QObject* sender) {
            if (wybor)
                wybor(sender);
            OstrzezenieOZaliczkach();
        };
    }
    TKvnActionList* list = ActionList();
    actDrukParagonu = new TKvnAction(list, QStringLiteral("Drukuj paragon"));
    actDrukParagonu->setObjectName(QStringLiteral("actDrukParagonu"));
    actDrukParagonu->SetActionStates(QStringLiteral(
        "[FORM]\nJESTDOKUMENT\n!KOREKTA\n!TYLKODOODCZYTU\n!JESTPARAGON\n!JESTKOREKTADODOKUMENTU\n"
        "!EDYCJAPOZYCJI\n!EDYCJAZEWNETRZNA\n!EDYCJADOKUMENTU\n!DRUKOWANIEPARAGONU\nSAWARTOSCI\n"
        "[USER]\nEDIT\nDODEDIT\n"));
    actDrukParagonu->OnExecute = [this](QObject*) { DrukujParagon(); };
    actDrukParagonu->setVisible(false);

    actParagonWycofanie = new TKvnDBAction(list, QStringLiteral("Wycofanie błędnego paragonu"));
    actParagonWycofanie->setObjectName(QStringLiteral("actParagonWycofanie"));
    actParagonWycofanie->SetActionStates(
        QStringLiteral("[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\nJESTPARAGON\n!EDYCJAZEWNETRZNA\n!EDIT\n"
                       "!DRUKOWANIEPARAGONU\nBLEDNYPARAGON\n[USER]\nEDIT\nDODEDIT\n"));
    actParagonWycofanie->BeforeTransaction = [this](QObject*) {
        if (!Question(QStringLiteral("Czy wycofać informację o wydruku paragonu ?")))
            throw EKvnAbort();
    };
    actParagonWycofanie->InsideTransaction = [this](QObject*) {
        KvnDataSet& h = *dmDokumentyKsiegowe()->DokumentyKsiegowe();
        DoEdycji(h);
        h.FieldByName(QStringLiteral("PARAGON")).Clear();
        dmDokumentyKsiegowe()->DokumentyZapisz();
    };
    actParagonWycofanie->AfterCommit = [this](QObject*) { OpisStatusu(); };
    actParagonWycofanie->setVisible(false);

    actZmianaOdbiorcy = new TKvnDBAction(list, QStringLiteral("Zamiana odbiorcy : osoba <-> firma"));
    actZmianaOdbiorcy->setObjectName(QStringLiteral("actZmianaOdbiorcy"));
    actZmianaOdbiorcy->SetActionStates(
        QStringLiteral("[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\nJESTPARAGON\n!EDYCJAZEWNETRZNA\n!EDIT\n"
                       "!DRUKOWANIEPARAGONU\n[USER]\nEDIT\nDODEDIT\n"));
    actZmianaOdbiorcy->BeforeTransaction = [this](QObject*) { ZmianaOdbiorcy(); };
    // Saved and posted as the header's own saving does.
    actZmianaOdbiorcy->InsideTransaction = [this](QObject* sender) {
        if (actDokZapisz->InsideTransaction)
            actDokZapisz->InsideTransaction(sender);
    };
    actZmianaOdbiorcy->AfterCommit = [this](QObject* sender) {
        if (actDokZapisz->AfterCommit)
            actDokZapisz->AfterCommit(sender);
    };
    actZmianaOdbiorcy->AfterRollback = [this](QObject*) {
        AnulujWiersz(*dmDokumentyKsiegowe()->DokumentyKsiegowe());
    };
    actZmianaOdbiorcy->setVisible(false);
    if (frmPopupMenu) {
        frmPopupMenu->addSeparator();
        frmPopupMenu->addActions({actDrukParagonu, actParagonWycofanie, actZmianaOdbiorcy});
    }
}

void TfrmFaktury::PoZmianieRejestru() {
    TfrmFakturyZakupyTemplate::PoZmianieRejestru();
    UstawParagony();
    UstawKontrolkiRejestru();
    // The listing shows the register left.
    CloseFormIfVisible(FprnSprzedazZakupy.data());
}

void TfrmFaktury::UstawParagony() {
    const bool paragony = OpisDefDokksiegowego && !OpisDefDokksiegowego->TypParagonu.trimmed().isEmpty();
    actDrukParagonu->setVisible(paragony);
    actParagonWycofanie->setVisible(paragony);
    actZmianaOdbiorcy->setVisible(paragony);
    if (paragony)
        m_fiskal->Otwarcie(OpisDefDokksiegowego->TypParagonu.trimmed(),
                           OpisDefDokksiegowego->PortParagonu.trimmed(),
                           OpisDefDokksiegowego->ParamParagonu.toLocal8Bit());
}

bool TfrmFaktury::NierozliczoneZaliczki(int APacjent, int AFirma) {
    return TdmSprzedazZakupy::NierozliczoneZaliczki(APacjent, AFirma);
}

void TfrmFaktury::OstrzezenieOZaliczkach() {
    const KvnDataSet& h = *dmDokumentyKsiegowe()->DokumentyKsiegowe();
    if (h.State() != KvnDataSetState::Edit && h.State() != KvnDataSetState::Insert)
        return;
    if (OpisDefDokksiegowego && OpisDefDokksiegowego->PodRodzaj == u"ZAL")
        return;
    if (NierozliczoneZaliczki(Liczba(h, "PACJENT"), Liczba(h, "FIRMA")))
        ShowMsg(QStringLiteral("UWAGA : Kontrahent posiada nierozliczone faktury zaliczkowe"));
}

void TfrmFaktury::ZmianaOdbiorcy() {
    if (!Question(
            QStringLiteral("UWAGA\n\rCzy zmienić odbiorcę faktury ?\n\rPARAGON został już wydrukowany !")))
        throw EKvnAbort();
    TdmDokumentyKsiegowe& dk = *dmDokumentyKsiegowe();
    KvnDataSet& h = *dk.DokumentyKsiegowe();
    const QString typ = Tekst(h, "TYPDOTYCZY");
    if (typ != u"C" && typ != u"K")
        throw EKvnAbort();
    int klucz = 0;
    if (WyborOdbiorcy) {
        klucz = WyborOdbiorcy(typ);
    } else if (objFinanse()) {
        SeekResultKey = 0;
        const bool wybrano = typ == u"C"
                                 ? OpenForm(objFinanse()->skFirmy, {.Modal = true, .MasterForm = this})
                                 : OpenForm(objFinanse()->skPacjenci, {.Modal = true, .MasterForm = this});
        klucz = wybrano ? SeekResultKey : 0;
    }
    if (klucz <= 0)
        throw EKvnAbort();
    const QString osoba = TekstJesliJest(h, QStringLiteral("OpisOsoby"));
    DoEdycji(h);
    if (typ == u"C") {
        if (KvnField* uwagi = dk.DokumentyKsiegoweMemo.FindField(QStringLiteral("Uwagi"));
            uwagi && uwagi->AsString().trimmed().isEmpty()) {
            if (dk.DokumentyKsiegoweMemo.State() == KvnDataSetState::Browse)
                dk.DokumentyKsiegoweMemo.Edit();
            uwagi->SetAsString(QStringLiteral("Faktura dla : ") + osoba);
        }
        h.FieldByName(QStringLiteral("TYPDOTYCZY")).SetAsString(QStringLiteral("K"));
        h.FieldByName(QStringLiteral("FIRMA")).SetAsInteger(klucz);
    } else {
        h.FieldByName(QStringLiteral("TYPDOTYCZY")).SetAsString(QStringLiteral("C"));
        h.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(klucz);
    }
}

void TfrmFaktury::DrukujParagon() {
    const KvnDataSet& h = *dmDokumentyKsiegowe()->DokumentyKsiegowe();
    const QDate dzis = KvnClock::Instance().Now().date();
    if (Data(h, "DATA_REJ").date() != dzis)
        throw EKvnError(QStringLiteral("Data rejestracji różna od bieżącej"));
    if (!m_fiskal->Otwarta())
        throw EKvnError(QStringLiteral("Drukarka niedostępna : ") + m_fiskal->OstatniBlad());
    if ((dzis.year() != Rok() || dzis.month() != Miesiac()) &&
        !Question(QStringLiteral("UWAGA\n\rbieżąca data jest spoza bieżącego okresu rozliczeniowego\n\r"
                                 "może spowodować to niezgodność raportów drukarki z raportami systemu\n\r"
                                 "Czy drukować paragon ?")))
        return;
    dmDokumentyKsiegowe()->TestPoprawnosciDlaSprzedazy(true);
    if (!Question(QStringLiteral("Czy wydrukować paragon ?")))
        return;
    TfrmDrukParagonu okno([this] { DrukParagonu(); }, this);
    if (PokazDrukParagonu)
        PokazDrukParagonu(okno);
    else
        okno.exec();
    ActionList()->UpdateFormState(true, true);
}

void TfrmFaktury::ZapiszParagon(int ANumer) {
    TdmDokumentyKsiegowe& dk = *dmDokumentyKsiegowe();
    WTransakcji(this, [&] {
        KvnDataSet& h = *dk.DokumentyKsiegowe();
        DoEdycji(h);
        h.FieldByName(QStringLiteral("PARAGON")).SetAsInteger(ANumer);
        dk.DokumentyZapisz();
    });
}

void TfrmFaktury::DrukParagonu() {
    DrukowanieParagonu = true;
    ActionList()->UpdateFormState(true, true);
    KvnWaitCursor kursor;
    TKvnClientDataSet& linie = *dmSprzedazZakupy()->SpecyfikacjaFaktury();
    linie.DisableControls();
    const auto przywroc = qScopeGuard([this, &linie] {
        linie.EnableControls();
        DrukowanieParagonu = false;
        ActionList()->UpdateFormState(true, true);
    });
    if (m_fiskal->Otwarta())
        m_fiskal->Otwarcie(m_fiskal->TypFiskal(), m_fiskal->PortFiskal(), m_fiskal->PosnetParam());
    else if (OpisDefDokksiegowego)
        m_fiskal->Otwarcie(OpisDefDokksiegowego->TypParagonu.trimmed(),
                           OpisDefDokksiegowego->PortParagonu.trimmed(),
                           OpisDefDokksiegowego->ParamParagonu.toLocal8Bit());
    const KvnDataSet& h = *dmDokumentyKsiegowe()->DokumentyKsiegowe();
    // The facade remembers the footer of the last receipt it printed: only this receipt's counts.
    bool naglowekWyslany = false;
    QString bladDrukarki;
    try {
        const int ile = TdmSprzedazZakupy::PozycjeParagonu(BiezacyDokument());
        if (ile == 0) {
            ShowMsg(QStringLiteral("Brak danych do drukowania"));
            return;
        }
        const QString nip = TdmSprzedazZakupy::NipNabywcy(Liczba(h, "FIRMA"), Liczba(h, "PACJENT"));
        const QString typPlatnosci =
            TKvnParamList(h.FieldByName(QStringLiteral("DANE")).AsString())
                .ReadAsString(QStringLiteral("Ogolne"), QStringLiteral("TypPlatnosci"));
        const QString opisDokumentu = TekstJesliJest(h, QStringLiteral("OpisDokumentu"));
        naglowekWyslany = true;
        if (m_fiskal->TypFiskal() == u"POSNET") {
            m_fiskal->DrukujNaglowek(0, {}, nip.toLocal8Bit());
        } else {
            QString tekst = opisDokumentu;
            if (!nip.isEmpty())
                tekst += QStringLiteral(", NIP ") + nip;
            if (!typPlatnosci.isEmpty())
                tekst += QStringLiteral(", ") +
                         PodmiotParams(Podmiot()).ReadAsString(QStringLiteral("TypyPlatnosci"), typPlatnosci);
            m_fiskal->DrukujNaglowek(ile, tekst, nip.toLocal8Bit());
        }
        const bool zaliczkowy = OpisDefDokksiegowego && OpisDefDokksiegowego->PodRodzaj == u"ZAL";
        for (linie.First(); !linie.Eof(); linie.Next()) {
            const double brutto = linie.FieldByName(QStringLiteral("BRUTTO")).AsFloat();
            if (RoundValue(brutto, 2) == 0 || (zaliczkowy && Liczba(linie, "CENNIK") != -1))
                continue;
            m_fiskal->DrukujWiersz(Tekst(linie, "TYPVAT"), TekstJesliJest(linie, QStringLiteral("VatOpis")),
                                   Tekst(linie, "OPIS"), Tekst(linie, "JM"),
                                   linie.FieldByName(QStringLiteral("ILOSC")).AsFloat(), brutto);
        }
        m_fiskal->DrukujStopke(opisDokumentu, TekstJesliJest(h, QStringLiteral("OpisOsoby")), typPlatnosci);
    } catch (const std::exception&) {
        const bool przyjety = naglowekWyslany && m_fiskal->StopkaPrzyjeta();
        m_fiskal->ObslugaBledu();
        bladDrukarki = QStringLiteral("Wystąpił błąd\n\r") + m_fiskal->OstatniBlad();
        if (!przyjety) {
            ShowMsg(bladDrukarki);
            return;
        }
    }
    // The printer closed the receipt: whatever failed after it, the invoice is marked, or the
    // user learns that it was printed and must not be printed again.
    const QString bladOznaczenia = OznaczParagon(m_fiskal->NumerParagonu());
    if (!bladDrukarki.isEmpty())
        ShowMsg(bladDrukarki);
    if (!bladOznaczenia.isEmpty())
        ShowMsg(bladOznaczenia);
}

QString TfrmFaktury::OznaczParagon(int ANumer) {
    const auto blad = [](const std::exception& e) {
        const auto* kvn = dynamic_cast<const EKvnError*>(&e);
        return kvn ? kvn->Message() : QString::fromLocal8Bit(e.what());
    };
    // -1 first: a receipt whose number cannot be stored is still never printed again.
    try {
        ZapiszParagon(-1);
    } catch (const std::exception& e) {
        return QStringLiteral("Paragon został wydrukowany, ale nie udało się zapisać tego w fakturze.\n\r"
                              "Nie drukuj paragonu ponownie.\n\r") +
               blad(e);
    }
    if (ANumer <= 0)
        return {};
    try {
        ZapiszParagon(ANumer);
    } catch (const std::exception& e) {
        return QStringLiteral("Paragon został wydrukowany i faktura jest oznaczona jako wydrukowana, ale nie "
                              "udało się zapisać numeru paragonu %1.\n\r")
                   .arg(ANumer) +
               blad(e);
    }
    return {};
}
