// The save of a clinic booking: the checks before the transaction, the orders written inside it,
// the outside bookings after its commit.
#include "admission/gZleceniePrzyjecia.h"

#include "admission/dZleceniePrzyjecia.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnOutsideCall.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFunc.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/booking/dZnanyLekarz.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/os/KvnClock.h"
#include "portal/dTeleSerwer.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/units/dmZaklady.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <algorithm>

namespace {

const QString kLfCr = QStringLiteral("\n\r");

bool Pytanie(const QString& tekst) {
    return KvnInteraction::Current().AskQuestion(tekst);
}

int Uzytkownik() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->UserKey : 0;
}

QString Lista(const QList<int>& klucze) {
    QStringList teksty;
    for (int k : klucze)
        teksty << QString::number(k);
    return teksty.join(u',');
}

} // namespace

void TdlgZleceniePrzyjecia::SprawdzPrzedZapisem() {
    const QString kolejka = Tekst(*m_skierowania, "W_KOLEJCE");
    if (kolejka == u"T") {
        if (!PacjentZidentyfikowany())
            throw EKvnError(QStringLiteral("Pacjenta bez podanego nr Pesel/dowodu/paszportu/nr EKUZ") +
                            kLfCr + QStringLiteral("nie mozna zapisać do kolejki"));
        if (Tekst(*m_skierowania, "PRZYPADEK") == u"2") {
            const QDate dzis = KvnClock::Instance().Now().date();
            const QDate wolna = FobjSzpitala->dmGrafiki()->PierwszaWolna(*m_warunki, dzis, false, {});
            for (const Wiersz& w : m_dyzury) {
                if (w.IloscZaznaczen() == 0)
                    continue;
                if (wolna.isValid() && wolna < w.Data() &&
                    !Pytanie(QStringLiteral("Pierwsza wolna data to : ") +
                             wolna.toString(QStringLiteral("dd-MM-yyyy")) + kLfCr +
                             QStringLiteral("Rezerwacja dla przypadku pilnego jest późniejsza : ") +
                             w.Data().toString(QStringLiteral("dd-MM-yyyy")) + kLfCr + kLfCr +
                             QStringLiteral("Czy to NA PEWNO jest poprawne ?")))
                    throw EKvnAbort();
                break;
            }
        }
    }
    SprawdzPodstawe();
    SprawdzKolizje();
    // The extension package may refuse the booking.
    m_akceptacja = true;
    m_zewnetrzne.Zdarzenie(QStringLiteral("REZERWACJA"));
    if (!m_akceptacja)
        throw EKvnAbort();
}

bool TdlgZleceniePrzyjecia::PacjentZidentyfikowany() const {
    return TdmZlecenia::ZidentyfikowanyDoKolejki(FobjSzpitala->Pacjent());
}

void TdlgZleceniePrzyjecia::SprawdzPodstawe() {
    if (!TdmZaklady::UstawieniaZakladu(FobjSzpitala->Zaklad())
             .ReadAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("PytanieOSkierowanie"), false))
        return;
    if (pcStrony && tsPodstawa)
        pcStrony->setCurrentWidget(tsPodstawa);
    if (!Pytanie(QStringLiteral("Proszę sprawdzić czy wszystkie dane podstawy przyjęcia") + kLfCr +
                 QStringLiteral("(Płatnik, skierowanie) są poprawne.") + kLfCr + kLfCr +
                 QStringLiteral("Czy utworzyć zlecenie (-a) przyjęcia dla pacjenta ?")))
        throw EKvnAbort();
    if (Edytowany(*m_skierowania))
        m_skierowania->Post();
    QString bledy;
    TestyNFZSkierowania(*m_skierowania, false, bledy);
    if (bledy.isEmpty())
        return;
    if (!Pytanie(QStringLiteral("Dane skierowania zawierają błędy ") + kLfCr +
                 OpisyBledowNFZ(bledy, QString(), kLfCr) + kLfCr +
                 QStringLiteral("Czy mimo to utworzyć zlecenie (-a) przyjęcia dla pacjenta ?")))
        throw EKvnAbort();
}

void TdlgZleceniePrzyjecia::SprawdzKolizje() {
    // The patient's other orders to be done: one of the same unit and person on the day, or any
    // booked within ten minutes of a mark.
    const std::vector<TZlecenieDoWykonania> inne =
        TdmZleceniePrzyjecia::ZleceniaDoWykonania(FobjSzpitala->Pacjent());
    if (inne.empty())
        return;
    const int zaklad = m_zakladGrafiku;
    QStringList linie;
    for (const Wiersz& w : m_dyzury) {
        if (w.IloscZaznaczen() == 0)
            continue;
        for (const TZlecenieDoWykonania& z : inne)
            if (z.Zaklad == zaklad && z.Osoba == w.osoba && z.NaKiedy.date() == w.Data())
                linie << QStringLiteral("jest już zlecenie na ") +
                             KvnFormat::FormatDateTime(DisplayDateFormat(), z.NaKiedy);
        for (int s = 0; s < 3; ++s) {
            if (w.zaznaczone[s] == 0)
                continue;
            for (const TZlecenieDoWykonania& z : inne)
                if (std::abs(w.zaznaczonaGodz[s].secsTo(z.NaKiedy)) <= 599)
                    linie << QStringLiteral("zlecenie na ") +
                                 KvnFormat::FormatDateTime(DisplayDateTimeFormat(), w.zaznaczonaGodz[s]) +
                                 QStringLiteral(" zazębia się z innym do : ") + z.Nazwisko;
        }
    }
    if (!linie.isEmpty() && !Pytanie(linie.join(kLfCr) + kLfCr + QStringLiteral("Czy kontynuować zapis ?")))
        throw EKvnAbort();
}

int TdlgZleceniePrzyjecia::RezerwacjaTerminu(const Wiersz& w, const QDateTime& ANaKiedy) {
    const int okno = (w.limitW > 0 ? w.limitW : 10) - 1;
    TTerminWizyty termin;
    termin.Dyzur = w.klucz;
    termin.Pacjent = FobjSzpitala->Pacjent();
    termin.Pobyt = FobjSzpitala->Pobyt();
    termin.Osoba = w.osoba;
    termin.NaKiedy = ANaKiedy;
    termin.Jednorazowo = std::max(1, w.jednorazowo);
    termin.MinData = ANaKiedy.addSecs(-60 * okno);
    termin.MaxData = ANaKiedy.addSecs(60 * okno);
    termin.Kto = Uzytkownik();
    return TdmZleceniePrzyjecia::RezerwacjaWizyty(termin);
}

void TdlgZleceniePrzyjecia::Zapisz() {
    m_przesunieto = false;
    m_rezerwacje.clear();
    m_utworzone.clear();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    TdmZlecenia dm(this);
    dm.BlokadaTestuKolejki = true;
    const int kontynuacja = Zaznaczono() > 1 ? db.FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN")) : 0;
    bool pierwsze = true;
    bool zamkniete = false;
    for (size_t i = 0; i < m_dyzury.size(); ++i) {
        if (m_dyzury[i].IloscZaznaczen() == 0)
            continue;
        UstawBiezacy(static_cast<int>(i));
        Wiersz& w = m_dyzury[i];
        for (int s = 0; s < 3; ++s) {
            if (w.zaznaczone[s] == 0)
                continue;
            int klucz = 0;
            if (w.zaznaczone[s] > 0 && !(TrybAparatury() && s == 0)) {
                klucz = RezerwacjaTerminu(w, w.zaznaczonaGodz[s]);
                if (klucz == 0) {
                    if (Zaznaczono() == 1 &&
                        !Pytanie(
                            QStringLiteral("Zaznaczony termin został w międzyczasie zajęty") + kLfCr +
                            QStringLiteral("Czy zapisać na końcu kolejki ?") + kLfCr +
                            QStringLiteral("(przy rezygnacji można odświeżyć grafik i spróbować ponownie)")))
                        throw EKvnAbort();
                    w.zaznaczone[s] = -1;
                    w.zaznaczonaGodz[s] = QDateTime(w.Data(), w.do_.time());
                    m_przesunieto = true;
                }
            }
            UtworzZlecenie(dm, w, s, klucz, kontynuacja, pierwsze);
            if (!zamkniete) {
                ZamknijPrzenoszoneZlecenie();
                zamkniete = true;
            }
        }
    }
}

void TdlgZleceniePrzyjecia::UtworzZlecenie(TdmZlecenia& dm, Wiersz& w, int slot, int AKlucz, int AKontynuacja,
                                           bool& APierwsze) {
    TDyzurLekPiel& d = *FobjSzpitala->DyzurLekPiel;
    dm.SetKluczZlecenia(AKlucz);
    KvnDataSet& z = *dm.Zlecenia();
    DoEdycji(z);
    const int klucz = Liczba(z, "KLUCZ");
    const auto ustaw = [&z](const char* pole, const QVariant& wartosc) {
        if (KvnField* f = z.FindField(QString::fromLatin1(pole)))
            f->SetAsVariant(wartosc);
    };
    ustaw("PACJENT", FobjSzpitala->Pacjent());
    ustaw("POBYT", FobjSzpitala->Pobyt());
    ustaw("ZAKLAD", FobjSzpitala->Zaklad());
    if (FobjSzpitala->Wizyta() > 0)
        ustaw("WIZYTA", FobjSzpitala->Wizyta());
    ustaw("DATA", FobjSzpitala->DomyslnaDataZlecenia());
    for (int i = 0; i < m_skierowania->FieldCount(); ++i) {
        const KvnField& pole = *m_skierowania->Field(i);
        if (pole.FieldKind() != KvnFieldKind::Data)
            continue;
        if (KvnField* f = z.FindField(pole.FieldName());
            f && f->FieldKind() == KvnFieldKind::Data && !pole.IsNull())
            f->SetAsVariant(pole.AsVariant());
    }
    UstawPlatnika(z);
    ustaw("DYZUR", w.klucz);
    ustaw("TYP", d.GrupaZakladu == u"D"   ? QStringLiteral("G")
                 : d.GrupaZakladu == u"Z" ? QStringLiteral("A")
                                          : QStringLiteral("B"));
    ustaw("RODZAJ", QStringLiteral("J"));
    ustaw("STAN", QStringLiteral("D"));
    ustaw("ZLC_OSOBA", Uzytkownik());
    ustaw("ZLC_ZAKLAD", FobjSzpitala->Zaklad());
    if (AKontynuacja > 0)
        ustaw("KONTYNUACJA", AKontynuacja);
    ustaw("WYK_ZAKLAD", m_zakladGrafiku);
    ustaw("DO_KOGO", w.osoba);
    ustaw("NA_KIEDY", w.zaznaczonaGodz[slot]);
    if (w.zaznaczone[slot] > 0 && w.jednorazowo <= 1)
        ustaw("LP_DYZURU", w.zaznaczone[slot] + w.lpStart - 1);
    else
        ustaw("LP_DYZURU", QVariant());
    if (const QString typ = TypZlecenia(); (typ == u"P" || typ == u"Y") && PrzenoszoneZlecenie() > 0)
        ustaw("PRZENIESIENIE", PrzenoszoneZlecenie());
    if (APierwsze) {
        dm.NrKolejki(z);
        APierwsze = false;
    } else {
        ustaw("W_KOLEJCE", QStringLiteral("N"));
        ustaw("PRZYPADEK", QVariant());
        ustaw("NR_KOLEJKI", QVariant());
    }
    if (const QString uwagi = mUwagi->toPlainText().trimmed(); !uwagi.isEmpty())
        ustaw("UWAGI", uwagi);
    dm.ZleceniaZapisz(true);
    if (TrybAparatury())
        for (const GodzinaAparatu& g : GodzinyAparatowPacjenta())
            TdmZleceniePrzyjecia::RezerwacjaAparatu(g.aparat, w.klucz, klucz, QDateTime(w.Data(), g.od));
    if (Edytowany(*m_procedury))
        m_procedury->Post();
    dm.UtworzProcedury(klucz, *m_procedury);
    m_utworzone.append(klucz);
    Rezerwacja r;
    r.zlecenie = klucz;
    r.dyzur = w.klucz;
    r.osoba = w.osoba;
    r.zaklad = d.zaklad;
    r.naKiedy = w.zaznaczonaGodz[slot];
    r.znanyLekarz =
        w.znanyLekarz >= 1 && !chbZnanyLekarz->isHidden() && chbZnanyLekarz->isChecked() ? w.znanyLekarz : 0;
    const TKvnProgram* program = TKvnProgram::Current();
    r.wPortalu = program && program->WPortalu && w.wPortalu >= 1 ? w.wPortalu : 0;
    m_rezerwacje.push_back(r);
}

void TdlgZleceniePrzyjecia::ZamknijPrzenoszoneZlecenie() {
    const QString typ = TypZlecenia();
    if ((typ != u"P" && typ != u"Y") || PrzenoszoneZlecenie() <= 0)
        return;
    TdmZlecenia& dm = *FobjSzpitala->dmZlecenia();
    KvnDataSet& z = *dm.Zlecenia();
    if (!MaWiersz(z) || !z.Locate(QStringLiteral("KLUCZ"), PrzenoszoneZlecenie()))
        return;
    const bool blokada = dm.BlokadaTestuKolejki;
    dm.BlokadaTestuKolejki = true;
    DoEdycji(z);
    m_przenoszoneStan = Tekst(z, "STAN");
    m_przenoszoneKolejka = Tekst(z, "W_KOLEJCE");
    m_przenoszoneNr = Liczba(z, "NR_KOLEJKI");
    if (m_przenoszoneStan == u"D") {
        z.FieldByName(QStringLiteral("STAN")).SetAsString(QStringLiteral("T"));
        z.FieldByName(QStringLiteral("PRZYCZYNA_REZYGNACJI")).SetAsString(QStringLiteral("5"));
    } else {
        z.FieldByName(QStringLiteral("STAN")).SetAsString(QStringLiteral("G"));
    }
    z.FieldByName(QStringLiteral("PRZYCZ_ZT")).SetAsString(QStringLiteral("Przeniesione w rejestracji"));
    z.FieldByName(QStringLiteral("WYK_OSOBA")).SetAsInteger(Uzytkownik());
    z.FieldByName(QStringLiteral("WYK_DATA")).SetAsDateTime(KvnClock::Instance().Now());
    if (m_przenoszoneKolejka == u"T" && Data(z, "DATA").date() == KvnClock::Instance().Now().date()) {
        z.FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(QStringLiteral("N"));
        z.FieldByName(QStringLiteral("NR_KOLEJKI")).Clear();
    }
    try {
        dm.ZleceniaZapisz(true);
    } catch (...) {
        dm.BlokadaTestuKolejki = blokada;
        throw;
    }
    dm.BlokadaTestuKolejki = blokada;
}

void TdlgZleceniePrzyjecia::PoZapisie() {
    using Klucz = TdmZleceniePrzyjecia::KluczZewnetrzny;
    // Each outside booking after the orders are there: a refused one asks, and No takes the whole
    // booking back, here and outside.
    std::unique_ptr<TdmZnanyLekarz> platforma;
    std::unique_ptr<TdmTeleSerwer> portal;
    for (Rezerwacja& r : m_rezerwacje) {
        const auto zapytaj = [this](const QString& naglowek, const QString& blad) {
            if (Pytanie(naglowek + kLfCr + blad + kLfCr +
                        QStringLiteral("Czy kontynuować rezerwację w systemie ?")))
                return true;
            WycofajRezerwacje();
            return false;
        };
        if (r.znanyLekarz > 0) {
            QString blad;
            try {
                if (!platforma)
                    platforma = std::make_unique<TdmZnanyLekarz>();
                KvnOutsideCall::Run(QStringLiteral("Rejestracja w Znanym lekarzu"), [&] {
                    r.platforma = platforma->NewDoctorBook(r.osoba, r.zaklad, r.znanyLekarz, r.naKiedy,
                                                           FobjSzpitala->dmPacjenci()->Pacjenci());
                });
                blad = platforma->Error();
            } catch (const EKvnError& e) {
                blad = e.Message();
            }
            if (r.platforma > 0)
                TdmZleceniePrzyjecia::ZapiszKluczZewnetrzny(Klucz::ZnanyLekarz, r.zlecenie, r.platforma);
            else if (!zapytaj(QStringLiteral("Rejestracja w Znanym lekarzu nie powiodła się"), blad))
                return;
        }
        if (r.wPortalu > 0) {
            QString blad;
            try {
                if (!portal)
                    portal = std::make_unique<TdmTeleSerwer>();
                KvnOutsideCall::Run(QStringLiteral("Rejestracja w portalu"), [&] {
                    r.portal =
                        portal->NowaRezerwacja(r.zlecenie, FobjSzpitala->Pacjent(), r.wPortalu, r.naKiedy);
                });
            } catch (const EKvnError& e) {
                blad = e.Message();
            }
            if (r.portal > 0)
                TdmZleceniePrzyjecia::ZapiszKluczZewnetrzny(Klucz::Portal, r.zlecenie, r.portal);
            else if (!zapytaj(QStringLiteral("Rejestracja w portalu nie powiodła się"), blad))
                return;
        }
    }
    if (m_przesunieto)
        KvnInteraction::Current().ShowMessage(
            QStringLiteral("UWAGA : przesunięto część zleceń na koniec kolejki"));
    accept();
}

void TdlgZleceniePrzyjecia::WycofajRezerwacje() {
    if (m_utworzone.isEmpty())
        return;
    const QString lista = Lista(m_utworzone);
    std::optional<TPrzenoszoneZlecenie> przenoszone;
    if (!m_przenoszoneStan.isEmpty())
        przenoszone = TPrzenoszoneZlecenie{PrzenoszoneZlecenie(), m_przenoszoneStan, m_przenoszoneKolejka,
                                           m_przenoszoneNr};
    TdmZleceniePrzyjecia::WycofajZlecenia(m_utworzone, przenoszone);
    // What the outside already holds for the booking is cancelled; what cannot be is named.
    QStringList nieodwolane;
    std::unique_ptr<TdmZnanyLekarz> platforma;
    std::unique_ptr<TdmTeleSerwer> portal;
    for (const Rezerwacja& r : m_rezerwacje) {
        if (r.platforma > 0) {
            bool usunieto = false;
            try {
                if (!platforma)
                    platforma = std::make_unique<TdmZnanyLekarz>();
                KvnOutsideCall::Run(QStringLiteral("Odwołanie rezerwacji w Znanym lekarzu"), [&] {
                    usunieto = platforma->DeleteDoctorBook(r.osoba, r.zaklad, r.platforma);
                });
            } catch (const EKvnError&) {
                usunieto = false;
            }
            if (!usunieto)
                nieodwolane << QStringLiteral("Znany lekarz: rezerwacja %1 na %2")
                                   .arg(r.platforma)
                                   .arg(KvnFormat::FormatDateTime(DisplayDateTimeFormat(), r.naKiedy));
        }
        if (r.portal > 0) {
            bool usunieto = false;
            try {
                if (!portal)
                    portal = std::make_unique<TdmTeleSerwer>();
                KvnOutsideCall::Run(QStringLiteral("Odwołanie rezerwacji w portalu"), [&] {
                    usunieto = portal->UsunRezerwacje(r.zlecenie, r.portal, r.naKiedy);
                });
            } catch (const EKvnError&) {
                usunieto = false;
            }
            if (!usunieto)
                nieodwolane << QStringLiteral("portal: rezerwacja %1 na %2")
                                   .arg(r.portal)
                                   .arg(KvnFormat::FormatDateTime(DisplayDateTimeFormat(), r.naKiedy));
        }
    }
    m_utworzone.clear();
    m_rezerwacje.clear();
    m_przenoszoneStan.clear();
    Zastosuj();
    if (!nieodwolane.isEmpty()) {
        const QString tekst =
            QStringLiteral("Nie udało się odwołać rezerwacji:") + kLfCr + nieodwolane.join(kLfCr);
        qWarning().noquote() << tekst << "(zlecenia" << lista << ")";
        KvnInteraction::Current().ShowMessage(tekst);
    }
}
