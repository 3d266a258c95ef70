#include "pharmacy/wNaprawaDanych.h"

#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPeriods.h"
#include "framework/text/KvnFuncPolish.h"
#include "pharmacy/dNaprawaDanych.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "stores/MagFunc.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/forms/tmpKvnForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

// Two figures equal at the given places (rounded half away from zero first).
bool Rowne(double a, double b, int AMiejsca) {
    const double skala = std::pow(10.0, AMiejsca);
    return std::llround(RoundValue(a, AMiejsca) * skala) == std::llround(RoundValue(b, AMiejsca) * skala);
}

// A stock record as the remarks name it: the index symbol, the trade name, the batch.
QString Opis(const TdmNaprawaDanych::TOpisRekordu& ARekord) {
    QString opis = (ARekord.Symbol + u' ');
    qsizetype poczatek = 0;
    while (poczatek < opis.size() && opis.at(poczatek) == u' ')
        ++poczatek;
    opis = opis.mid(poczatek) + TranslatePolish(ARekord.Nazwa.trimmed(), false);
    if (!ARekord.Seria.trimmed().isEmpty())
        opis += QStringLiteral(", seria ") + ARekord.Seria.trimmed();
    return opis;
}

} // namespace

TwrkNaprawaDanych::TwrkNaprawaDanych(QWidget* parent)
    : TkvnWorkForm(parent), FdmNaprawa(new TdmNaprawaDanych(nullptr, this)) {
    setWindowTitle(QStringLiteral("Naprawa błędów bazy danych"));
    SetTekstPytania(QStringLiteral("Czy rozpocząć testowanie ?"));
    auto* layout = new QHBoxLayout(pnlMain);
    AutomatycznaNaprawa = new QCheckBox(QStringLiteral("Automatyczna naprawa błędów"), pnlMain);
    AutomatycznaNaprawa->setObjectName(QStringLiteral("AutomatycznaNaprawa"));
    layout->addWidget(AutomatycznaNaprawa);
    layout->addStretch(1);
    connect(AutomatycznaNaprawa, &QCheckBox::toggled, this, [this] { UstawOpisAkcji(); });

    actDBExecute->AfterCommit = [this](QObject*) {
        if (!BezKomunikatow())
            ShowMsg(FIloscBledow > 0 ? QStringLiteral("Wystąpiły błędy") : QStringLiteral("Brak błędów"));
    };
    btnWykonaj = DodajPrzycisk(nullptr, actDBExecute->text());
    btnWykonaj->SetKvnAction(actDBExecute);
    DodajPrzycisk(actDrukuj, QStringLiteral("Drukuj"));
    UstawOpisAkcji();
}

TwrkNaprawaDanych::~TwrkNaprawaDanych() = default;

void TwrkNaprawaDanych::KvnTestForm() {
    TkvnWorkForm::KvnTestForm();
}

bool TwrkNaprawaDanych::Naprawa() const {
    return AutomatycznaNaprawa->isChecked();
}

void TwrkNaprawaDanych::UstawOpisAkcji() {
    const QString opis =
        Naprawa() ? QStringLiteral("Wyszukaj i napraw błędy") : QStringLiteral("Wyszukaj błędy");
    actDBExecute->setText(opis);
    if (btnWykonaj)
        btnWykonaj->setText(opis);
}

QDate TwrkNaprawaDanych::DzienStanu() const {
    return KvnClock::Instance().Now().date().addDays(2000);
}

void TwrkNaprawaDanych::Przerwanie() const {
    if (Cancel())
        throw EKvnAbort();
}

void TwrkNaprawaDanych::Naglowek(const char* ATytul, const char* APodtytul) {
    DoUwag(QString::fromUtf8(ATytul));
    DoUwag(QString::fromUtf8(APodtytul));
    DoUwag(QString());
}

void TwrkNaprawaDanych::DoDBExecute() {
    FIloscBledow = 0;
    FOpisy.clear();
    WiszaceRozchody();
    PowiazaniaRekordow();
    PartiePrzychodow();
    StanyMagazynowe();
    ObrotyMiesieczne();
    DokumentyObrotowe();
}

QString TwrkNaprawaDanych::OpisRekordu(int AWMagazynie) {
    const auto jest = FOpisy.constFind(AWMagazynie);
    if (jest != FOpisy.constEnd())
        return *jest;
    const auto rekord = FdmNaprawa->OpisRekordu(AWMagazynie);
    const QString opis = rekord ? Opis(*rekord) : QString();
    FOpisy.insert(AWMagazynie, opis);
    return opis;
}

// --- 1. Links of issues that no longer exist ------------------------------------------------------

void TwrkNaprawaDanych::WiszaceRozchody() {
    Naglowek("ZGODNOŚĆ PARTII Z ROZCHODAMI", "\"Wiszące\" dane o rozchodach partii przychodu");
    const int ile = FdmNaprawa->WiszaceRozchodyIlosc();
    SetLicznik(ile);
    WyswietlLicznik();
    if (ile <= 0)
        return;
    FIloscBledow += ile;
    QString uwaga =
        QStringLiteral("Wystąpiły \"wiszące\" pozycje rozchodów z partii bez właściwego rozchodu : ") +
        QString::number(ile);
    if (Naprawa()) {
        FdmNaprawa->WiszaceRozchodyUsun();
        uwaga += QStringLiteral(" --> usunięto");
    }
    DoUwag(uwaga);
    DoUwag(QString());
}

// --- 2. Links between lines of different stock records ------------------------------------------

void TwrkNaprawaDanych::PowiazaniaRekordow() {
    Naglowek("ZGODNOŚĆ PARTII Z ROZCHODAMI", "Niezgodności powiązań rozchodów");
    for (const auto& p : FdmNaprawa->PowiazaniaRoznychRekordow()) {
        Przerwanie();
        ++FIloscBledow;
        QString uwaga = QStringLiteral("z partii dla --> ") + OpisRekordu(p.WMagazyniePrzychodu) +
                        QStringLiteral(" --> zdjęto dla --> ") + OpisRekordu(p.WMagazynieRozchodu);
        if (Naprawa()) {
            FdmNaprawa->PowiazanieUsun(p.Przychod, p.Rozchod);
            FdmNaprawa->PrzeliczPartie(p.Przychod);
            uwaga += QStringLiteral(" --> poprawiono (usunięto błędne powiązanie) ");
        }
        DoUwag(uwaga);
        DoUwag(QString());
    }
}

// --- 3. What each receipt batch has given -----------------------------------------------------------

void TwrkNaprawaDanych::PartiePrzychodow() {
    Naglowek("ZGODNOŚĆ ROZCHODOW Z DANYMI Z PARTII", "Niezgodności partii z rozchodami");
    for (const auto& p : FdmNaprawa->PartieNiezgodneZRozchodami()) {
        Przerwanie();
        ++FIloscBledow;
        QString uwaga = QStringLiteral("przychód dla --> ") + OpisRekordu(p.WMagazynie) +
                        QStringLiteral(" (dokument : ") + NumerObrotuMagazynu(p.Obrot) + u')';
        if (Naprawa()) {
            FdmNaprawa->PrzeliczPartie(p.Klucz);
            uwaga += QStringLiteral(" --> poprawiono partię przychodu");
        }
        DoUwag(uwaga);
    }
    DoUwag(QString());
}

// --- 4. Stock records ----------------------------------------------------------------------------

void TwrkNaprawaDanych::StanyMagazynowe() {
    Naglowek("ANALIZA STANÓW MAGAZYNOWYCH", "Niezgodności stanów z dokumentami");
    SetLicznik(0);
    const QDate dzien = DzienStanu();
    // Store by store: one pass over the store's lines gives what the one-record routine gives.
    for (const auto& [zaklad, nazwa] : FdmNaprawa->MagazynyZRekordami()) {
        const auto stany = StanyZakladuNaDzien(zaklad, dzien);
        for (const auto& r : FdmNaprawa->RekordyZakladu(zaklad)) {
            Przerwanie();
            const auto stan = stany.find(r.Klucz);
            const double ilosc = stan == stany.end() ? 0.0 : stan->second.first;
            const double wartosc = stan == stany.end() ? 0.0 : stan->second.second;
            if (!Rowne(r.Ilosc, ilosc, 4) || !Rowne(r.Wartosc, wartosc, 2)) {
                ++FIloscBledow;
                QString uwaga = QStringLiteral("--> ") + TranslatePolish(nazwa, false) +
                                QStringLiteral(" : ") + Opis(r.Opis);
                if (Naprawa()) {
                    const double cena = ilosc == 0 ? 0.0 : wartosc / ilosc;
                    FdmNaprawa->StanRekorduUstaw(r.Klucz, ilosc, wartosc, cena);
                    uwaga += QStringLiteral(" --> poprawiono");
                }
                DoUwag(uwaga);
            }
            PlusLicznik();
        }
    }
    DoUwag(QString());
}

// --- 5. Monthly turnover ---------------------------------------------------------------------------

void TwrkNaprawaDanych::ObrotyMiesieczne() {
    Naglowek("ANALIZA EWIDENCJI OBROTÓW MAGAZYNOWYCH", "Niezgodności obrotów miesięcznych z dokumentami");
    SetLicznik(0);
    struct Blad {
        int porzadek;
        int rok;
        int miesiac;
        int klucz;
        TdmNaprawaDanych::TObroty obroty;
    };
    for (const auto& [zaklad, nazwa] : FdmNaprawa->MagazynyZObrotamiMiesiecznymi()) {
        // Period by period: each period's turnover of the whole store is read once, and only the
        // rows that differ are kept.
        std::vector<Blad> bledy;
        for (const auto& [rok, miesiac] : FdmNaprawa->OkresyObrotowMiesiecznych(zaklad)) {
            Przerwanie();
            const auto obroty =
                ObrotyZakladuWOkresie(zaklad, PeriodFirstDay(rok, miesiac), PeriodLastDay(rok, miesiac));
            for (const auto& m : FdmNaprawa->ObrotyMiesieczne(zaklad, rok, miesiac)) {
                const auto jest = obroty.find(m.WMagazynie);
                const TdmNaprawaDanych::TObroty o =
                    jest == obroty.end() ? TdmNaprawaDanych::TObroty{} : jest->second;
                if (!Rowne(m.Obroty[0], o[0], 4) || !Rowne(m.Obroty[1], o[1], 2) ||
                    !Rowne(m.Obroty[2], o[2], 4) || !Rowne(m.Obroty[3], o[3], 2))
                    bledy.push_back({0, rok, miesiac, m.WMagazynie, o});
                PlusLicznik();
            }
        }
        if (bledy.empty())
            continue;
        const std::map<int, int> porzadek = FdmNaprawa->PorzadekRekordow(zaklad);
        for (Blad& b : bledy)
            b.porzadek = porzadek.count(b.klucz) ? porzadek.at(b.klucz) : 0;
        std::sort(bledy.begin(), bledy.end(), [](const Blad& a, const Blad& b) {
            return std::tie(a.porzadek, a.rok, a.miesiac, a.klucz) <
                   std::tie(b.porzadek, b.rok, b.miesiac, b.klucz);
        });
        for (const Blad& b : bledy) {
            ++FIloscBledow;
            QString uwaga = QStringLiteral("--> ") + nazwa + QStringLiteral(" : ") + OpisRekordu(b.klucz) +
                            QStringLiteral(" (%1.%2)").arg(b.miesiac).arg(b.rok);
            if (Naprawa()) {
                FdmNaprawa->ObrotMiesiecznyUstaw(b.klucz, b.rok, b.miesiac, b.obroty);
                uwaga += QStringLiteral(" --> poprawiono");
            }
            DoUwag(uwaga);
        }
    }
    DoUwag(QString());
}

// --- 6. Document totals ------------------------------------------------------------------------------

void TwrkNaprawaDanych::DokumentyObrotowe() {
    Naglowek("ANALIZA DOKUMENTÓW OBROTOWYCH", "Niezgodności dokumentów z pozycjami");
    SetLicznik(0);
    WyswietlLicznik(QStringLiteral(" "));
    for (const auto& [zaklad, nazwa] : FdmNaprawa->MagazynyZDokumentami()) {
        for (const auto& [rok, miesiac] : FdmNaprawa->OkresyDokumentow(zaklad)) {
            Przerwanie();
            auto sumy = FdmNaprawa->SumyPozycjiDokumentow(zaklad, rok, miesiac);
            for (const auto& d : FdmNaprawa->DokumentyOkresu(zaklad, rok, miesiac)) {
                Przerwanie();
                const TdmNaprawaDanych::TSumyDokumentu s = sumy[d.Klucz];
                if (d.Sumy.Przychod.Rounded(2) != s.Przychod || d.Sumy.Rozchod.Rounded(2) != s.Rozchod) {
                    ++FIloscBledow;
                    QString uwaga = QStringLiteral("--> ") + nazwa + QStringLiteral(" : ") + d.Numer;
                    if (Naprawa()) {
                        FdmNaprawa->SumyDokumentuUstaw(d.Klucz, s);
                        uwaga += QStringLiteral(" --> poprawiono");
                    }
                    DoUwag(uwaga);
                }
                PlusLicznik();
            }
        }
    }
}

void OtworzNaprawaDanych(TkvnForm* AMaster, QObject* AObjFinanse) {
    // The window goes with this call: nothing may reach the variable after it.
    QPointer<TwrkNaprawaDanych> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.ParamObject = AObjFinanse, .Modal = true, .MasterForm = AMaster});
}
