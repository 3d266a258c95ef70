// The copies of the prescriptions window: a whole prescription (unchanged, or realised 30 or 60
// days after its issue), the marked positions into the current or a new prescription, and a new
// prescription from a patient's order. Each collects positions into the scratch dataset and
// writes them back through one paste, in one transaction: a failure anywhere leaves nothing.
#include "prescriptions/window/fRecepty.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnField.h"
#include "prescriptions/medicines/dPharmindex.h"
#include "prescriptions/medicines/sPharmindex.h"
#include "prescriptions/window/dReceptyOkna.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/grid/KvnDBGrid.h"

#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <algorithm>

namespace {

const QString kSystem = QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n");
const QString kForm = QStringLiteral("[FORM]\n");
// A pasted position is made now by the user working now.
const QString kBezAudytu = QStringLiteral(",UTWORZYL,ZMIENIAL,UTWORZONO,ZMIENIANO,");
// Notes of the paste are joined as the system's messages join lines.
const QString kLinia = QStringLiteral("\n\r");

// The columns of a position that a copy carries.
const KvnFieldSpec kPolaKopii[] = {
    {"MATERIAL", KvnFieldType::Integer, 0},      {"PRODUKT", KvnFieldType::Integer, 0},
    {"NAZWAIOPIS", KvnFieldType::String, 120},   {"ILOSC", KvnFieldType::String, 20},
    {"DAWKOWANIE", KvnFieldType::Memo, 0},       {"UTWORZYL", KvnFieldType::Integer, 0},
    {"ZMIENIAL", KvnFieldType::Integer, 0},      {"UTWORZONO", KvnFieldType::DateTime, 0},
    {"ZMIENIANO", KvnFieldType::DateTime, 0},    {"JM", KvnFieldType::String, 25},
    {"TYPKODU", KvnFieldType::String, 6},        {"KOD", KvnFieldType::String, 25},
    {"ODPLATNOSC", KvnFieldType::String, 3},     {"NZ", KvnFieldType::String, 1},
    {"Senior", KvnFieldType::String, 1},         {"KOD_KRESKOWY", KvnFieldType::String, 15},
    {"URPL", KvnFieldType::String, 15},          {"IDPROD", KvnFieldType::String, 15},
    {"WIELKOSC", KvnFieldType::Integer, 0},      {"NAZWA", KvnFieldType::String, 80},
    {"OPAK", KvnFieldType::String, 40},          {"SUBST_CZ_ILOSC", KvnFieldType::Float, 0},
    {"SUBST_CZ_JEDN", KvnFieldType::String, 3},  {"OPIS_PSYCHO", KvnFieldType::String, 100},
    {"NAZWA_PSYCHO", KvnFieldType::String, 100}, {"DAWKA", KvnFieldType::String, 30},
    {"POSTAC", KvnFieldType::String, 30},        {"WOPAKOWANIU", KvnFieldType::String, 30},
    {"R365", KvnFieldType::String, 1},           {"RECEPTURA", KvnFieldType::Memo, 0},
    {"Ciaza", KvnFieldType::String, 1},          {"TYP_PRODUKTU", KvnFieldType::String, 1},
};

} // namespace

void TfrmRecepty::BudujAkcjeKopii() {
    TKvnActionList* list = ActionList();
    const auto kopia = [&](const char* caption, const QString& states, const char* pytanie,
                           std::function<void()> praca) {
        auto* a =
            NowaAkcja<TKvnDBAction>(list, QString::fromUtf8(caption), ZCzekaniem(kSystem + kForm + states));
        const QString q = QString::fromUtf8(pytanie);
        a->BeforeTransaction = [q](QObject*) {
            if (!Question(q))
                throw EKvnAbort();
        };
        a->InsideTransaction = [praca = std::move(praca)](QObject*) { praca(); };
        return a;
    };
    const char* recepta = "Czy kopiować wskazaną receptę ?";
    actKopiujRecepte =
        kopia("Kopiuj receptę",
              QStringLiteral("!EDIT\n!BIEZACARECEPTA\nSADANERECEPTY\n!ANULOWANAWIZYTA\n[USER]\nNEW\n"),
              recepta, [this] { KopiujRecepte(0); });
    const QString pozniej =
        QStringLiteral("!EDIT\nBIEZACARECEPTA\nSADANERECEPTY\n!ANULOWANAWIZYTA\n!RPW\n[USER]\nNEW\n");
    actKopiujRecepte30 = kopia("Kopiuj receptę (30 dni)", pozniej, recepta, [this] { KopiujRecepte(30); });
    actKopiujRecepte60 = kopia("Kopiuj receptę (60 dni)", pozniej, recepta, [this] { KopiujRecepte(60); });
    actKopiujPozycje =
        kopia("Kopiuj zaznaczone do bieżącej recepty",
              QStringLiteral("!EDIT\nZAZNACZONOPOZYCJE\nBIEZACARECEPTA\n!ANULOWANAWIZYTA\n[USER]\nNEW\n"),
              "Czy kopiować wskazane pozycje do bieżącej recepty ?", [this] { KopiujZaznaczone(false); });
    actKopiujDoNowej =
        kopia("Kopiuj zaznaczone do nowej recepty",
              QStringLiteral("!EDIT\nZAZNACZONOPOZYCJE\n!ANULOWANAWIZYTA\n[USER]\nNEW\n"),
              "Czy kopiować wskazane pozycje do nowej recepty ?", [this] { KopiujZaznaczone(true); });
    actKopiujZamowienie = kopia(
        "Utwórz receptę z zamówienia pacjenta", QStringLiteral("!EDIT\nZAMOWIENIERECEPTY\n[USER]\nNEW\n"),
        "Czy utworzyć receptę na podstawie zamówienia pacjenta ?", [this] { KopiujZamowienie(); });
    // Whatever the copy wrote is read again: the headers and positions show the database's state.
    for (TKvnDBAction* a : {actKopiujRecepte, actKopiujRecepte30, actKopiujRecepte60, actKopiujPozycje,
                            actKopiujDoNowej, actKopiujZamowienie})
        a->AfterRollback = [this](QObject*) { WarunkiReceptClick(); };

    m_kopia = std::make_unique<TKvnClientDataSet>();
    m_kopia->setObjectName(QStringLiteral("KopiaRecepty"));
    AddFields(*m_kopia, KvnFieldTable(kPolaKopii), KvnFieldKind::Data);
}

void TfrmRecepty::ResetKopii() {
    m_kopia->KvnTranslateMode = FdmRecepty->Recepty()->KvnTranslateMode;
    if (!m_kopia->Active())
        m_kopia->CreateDataSet();
    m_kopia->EmptyDataSet();
    m_kopia->SetLogChanges(false);
}

void TfrmRecepty::PobierzPozycjeDoKopii() {
    KvnDataSet& r = *FdmRecepty->Recepty();
    const auto brak = [&] {
        throw EKvnError(
            Tekst(r, "NAZWAIOPIS") +
            QStringLiteral(" -> oryginał recepty nie zawiera kompletu danych potrzebnych do wysyłki do P1"));
    };
    if (!Tekst(r, "KOD_KRESKOWY").isEmpty()) {
        for (const char* pole : {"OPAK", "DAWKA", "POSTAC", "WOPAKOWANIU"})
            if (Tekst(r, pole).isEmpty())
                brak();
    } else if (Tekst(r, "RECEPTURA").isEmpty()) {
        brak();
    }
    m_kopia->Append();
    KopiujPola(r, *m_kopia, {}, {}, false, false, true, false);
    m_kopia->Post();
}

void TfrmRecepty::WklejKopie() {
    KvnDataSet& r = *FdmRecepty->Recepty();
    const QString typ = Tekst(*FdmRecepty->NaglowekRecepty(), "TYPRECEPTY");
    QStringList uwagi;
    int licznik = 0;
    m_kopia->First();
    while (!m_kopia->Eof()) {
        if (licznik == 5) {
            FdmRecepty->NaglowekAppend(*FOpenDataObject, FdmRecepty->FPacjenci, FdmRecepty->FUbezpieczenie,
                                       typ);
            FdmRecepty->NaglowekZapisz();
            licznik = 0;
        }
        FdmRecepty->ReceptyAppend();
        KopiujPola(*m_kopia, r, {}, kBezAudytu, false, false, true, false);
        if (r.FieldByName(QStringLiteral("PRODUKT")).AsInteger() == 0) {
            r.FieldByName(QStringLiteral("PRODUKT")).Clear();
            r.FieldByName(QStringLiteral("MATERIAL")).Clear();
        }
        // A level of the Ministry's list is taken as the list gives it now.
        if (Tekst(r, "TYPKODU") == u"MZREF" && !Tekst(r, "KOD").isEmpty()) {
            const auto [poziomy, nazwa] = TdmReceptyOkna::PoziomyRefundacjiMZ(Tekst(r, "KOD"));
            KvnField& odplatnosc = r.FieldByName(QStringLiteral("ODPLATNOSC"));
            if (poziomy.isEmpty()) {
                uwagi << Tekst(r, "NAZWAIOPIS") +
                             QStringLiteral(" --> Brak w aktualnym wykazie MZ, przyjęto 100%");
                odplatnosc.SetAsString(QStringLiteral("100"));
            } else if (poziomy.size() == 1) {
                odplatnosc.SetAsString(poziomy.first());
            } else {
                QString uwaga = nazwa + QStringLiteral(" --> występują rózne zakresy wskazań");
                if (!poziomy.contains(odplatnosc.AsString().trimmed())) {
                    uwaga += QStringLiteral(" z innymi odpłatnościami, przyjęto 100%");
                    odplatnosc.SetAsString(QStringLiteral("100"));
                }
                uwagi << uwaga;
            }
        }
        FdmRecepty->ReceptyZapisz();
        ++licznik;
        m_kopia->Next();
    }
    if (!uwagi.isEmpty())
        KvnInteraction::Current().ShowMessage(QStringLiteral("UWAGA") + kLinia + uwagi.join(kLinia));
}

QList<int> TfrmRecepty::ZaznaczonePozycje() const {
    QList<int> wiersze;
    if (QItemSelectionModel* s = WykazPozycji->selectionModel())
        for (const QModelIndex& i : s->selectedRows())
            wiersze << i.row();
    std::sort(wiersze.begin(), wiersze.end());
    return wiersze;
}

void TfrmRecepty::KopiujRecepte(int ADni) {
    const KvnWaitCursor kursor;
    KvnDataSet& n = *FdmRecepty->NaglowekRecepty();
    KvnDataSet& r = *FdmRecepty->Recepty();
    n.DisableControls();
    r.DisableControls();
    const auto koniec = qScopeGuard([&] {
        n.Refresh();
        n.EnableControls();
        r.EnableControls();
    });
    const QString typ = Tekst(n, "TYPRECEPTY");
    const int klucz = n.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    OdznaczPozycje();
    FdmRecepty->Synchronizuj(QStringLiteral("N"));
    ResetKopii();
    // The positions of one header follow one another from its first.
    while (MaWiersz(r) && !r.Eof() && r.FieldByName(QStringLiteral("RECEPTA")).AsInteger() == klucz) {
        PobierzPozycjeDoKopii();
        r.Next();
    }
    KontrolaOkresu();
    FdmRecepty->NaglowekAppend(*FOpenDataObject, FdmRecepty->FPacjenci, FdmRecepty->FUbezpieczenie, typ);
    if (ADni > 0) {
        KvnField& wystawiona = n.FieldByName(QStringLiteral("DATAWYSTAWIENIA"));
        n.FieldByName(QStringLiteral("DATAREALIZACJI")).SetAsDateTime(wystawiona.AsDateTime().addDays(ADni));
    }
    FdmRecepty->NaglowekZapisz();
    WklejKopie();
}

void TfrmRecepty::KopiujZaznaczone(bool ADoNowej) {
    const KvnWaitCursor kursor;
    KvnDataSet& n = *FdmRecepty->NaglowekRecepty();
    KvnDataSet& r = *FdmRecepty->Recepty();
    const QList<int> wiersze = ZaznaczonePozycje();
    const QString typ = Tekst(n, "TYPRECEPTY");
    n.DisableControls();
    r.DisableControls();
    const auto koniec = qScopeGuard([&] {
        FdmRecepty->Synchronizuj(QStringLiteral("N"));
        n.Refresh();
        n.EnableControls();
        r.EnableControls();
    });
    FdmRecepty->Synchronizuj(QString());
    ResetKopii();
    for (int wiersz : wiersze) {
        r.SetRecNo(wiersz + 1);
        PobierzPozycjeDoKopii();
    }
    OdznaczPozycje();
    if (ADoNowej) {
        KontrolaOkresu();
        FdmRecepty->NaglowekAppend(*FOpenDataObject, FdmRecepty->FPacjenci, FdmRecepty->FUbezpieczenie, typ);
        FdmRecepty->NaglowekZapisz();
    }
    WklejKopie();
}

void TfrmRecepty::KopiujZamowienie() {
    const KvnWaitCursor kursor;
    QJsonParseError blad;
    const QJsonDocument dokument = QJsonDocument::fromJson(FZamowienieRecepty.toUtf8(), &blad);
    if (blad.error != QJsonParseError::NoError || !dokument.isArray())
        throw EKvnError(QStringLiteral("Zamówienie recept pacjenta nie jest tablicą JSON"));
    const QJsonArray pozycje = dokument.array();
    OdznaczPozycje();
    KvnDataSet& n = *FdmRecepty->NaglowekRecepty();
    KvnDataSet& r = *FdmRecepty->Recepty();
    n.DisableControls();
    r.DisableControls();
    std::unique_ptr<TdmPharmindex> pharmindex;
    const QString wybrana = WybranaOdplatnosc;
    const auto koniec = qScopeGuard([&] {
        WybranaOdplatnosc = wybrana;
        FdmRecepty->Synchronizuj(QStringLiteral("N"));
        n.EnableControls();
        r.EnableControls();
    });
    FdmRecepty->Synchronizuj(QString());
    ResetKopii();
    for (const QJsonValue& element : pozycje) {
        if (!element.isObject())
            throw EKvnError(QStringLiteral("Pozycja zamówienia recept pacjenta nie jest obiektem JSON"));
        m_kopia->Append();
        JSONToRecord(*m_kopia, element.toObject(), {});
        KvnDataSet& k = *m_kopia;
        if (const int produkt = k.FieldByName(QStringLiteral("PRODUKT")).AsInteger(); produkt > 0) {
            if (const auto material = TdmReceptyOkna::MaterialProduktu(produkt))
                k.FieldByName(QStringLiteral("MATERIAL")).SetAsInteger(*material);
        }
        if (Tekst(k, "TYPKODU") == u"PHI" && !Tekst(k, "KOD").isEmpty()) {
            if (!pharmindex) {
                pharmindex = std::make_unique<TdmPharmindex>();
                pharmindex->OdczytSlownikow();
            }
            pharmindex->WykazLekowOtworz(Tekst(k, "KOD"));
            if (MaWiersz(*pharmindex->WykazLekow())) {
                // The level the patient's order names is the one the fill weighs.
                WybranaOdplatnosc = Tekst(k, "ODPLATNOSC");
                WypelnijZeZrodla(zrPharmindex, *pharmindex->WykazLekow(), &k);
            }
        }
        m_kopia->Post();
    }
    KontrolaOkresu();
    FdmRecepty->NaglowekAppend(*FOpenDataObject, FdmRecepty->FPacjenci, FdmRecepty->FUbezpieczenie,
                               QStringLiteral("8"));
    FdmRecepty->NaglowekZapisz();
    WklejKopie();
    n.Refresh();
}
