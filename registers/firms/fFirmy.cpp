#include "registers/firms/fFirmy.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "platform/core/KvnError.h"
#include "registers/firms/dmFirmy.h"
#include "ui/actions/KvnAction.h"
#include "ui/dialogs/KvnGetDate.h"

#include <QFormLayout>
#include <QMenu>
#include <QToolButton>

TfrmFirmy::TfrmFirmy(QWidget* parent) : TfrmFirmyTemplate(parent) {
    setWindowTitle(QStringLiteral("Kartoteka firm"));
    m_wierszUeNip->hide();
    if (QWidget* etykieta = UkladOpisu()->labelForField(m_wierszUeNip))
        etykieta->hide();
    DodajEdycje(UkladOpisu(), QStringLiteral("Kod NFZ"), QStringLiteral("KOD_SWIADCZ"));
    DodajListe(tsOpis, UkladOpisu(), QStringLiteral("Typ świadczeniodawcy"), QStringLiteral("TYP_SWD"), {},
               {QStringLiteral("PL=Podmiot leczniczy(art.4 ustawy o dz.lecz.)"),
                QStringLiteral("PR=Praktyka zawodowa(art.5 ustawy o dz.lecz.)"),
                QStringLiteral("OF=os.fiz.inna niż w/w, z uprawn. ")});
    DodajEdycje(UkladOpisu(),
                QStringLiteral("Nr księgi rejestrowej podmiotów wyk.działalność leczniczą (część I kodu MZ)"),
                QStringLiteral("KSIEGA_REJESTROWA"));

    const auto akcja = [this](const QString& caption, const QString& states, std::function<void()> work) {
        auto* a = new TKvnAction(ActionList(), caption);
        a->SetActionStates(states);
        a->OnExecute = [work = std::move(work)](QObject*) { work(); };
        return a;
    };
    actDaneRegon = akcja(QStringLiteral("Dane o firmie w systemie REGON (wg NIP)"),
                         QStringLiteral("[FORM]\nISDATA\nJESTNIP\n"), [this] { PobierzDaneRegon(); });
    actPelnyRegon = akcja(QStringLiteral("Pełne dane o firmie w systemie REGON (wg REGON)"),
                          QStringLiteral("[FORM]\nISDATA\nJESTREGON\n"), [this] { PobierzDanePelnyRegon(); });
    // The VAT status checks of the template, offered on the same button.
    actStatusVat = akcja(QStringLiteral("Status VAT na dziś"), QStringLiteral("[FORM]\nISDATA\nJESTNIP\n"),
                         [this] { SprawdzenieNip(); });
    actStatusVatNaDzien =
        akcja(QStringLiteral("Status VAT na dzień"), QStringLiteral("[FORM]\nISDATA\nJESTNIP\n"),
              [this] { SprawdzenieNipNaDzien(); });
    actHistoriaVat = akcja(QStringLiteral("Historia sprawdzeń VAT"), QStringLiteral("[FORM]\nISDATA\n"),
                           [this] { dmFirmy()->HistoriaSprawdzaniaNIP(); });
    // The White List operations of the template on the same button.
    actPodatnikNIP = akcja(QStringLiteral("Dane podatnika i konta bankowe z białej listy"),
                           QStringLiteral("[FORM]\nISDATA\nJESTNIP\n"), [this] {
                               const QDate dzien = AskForDate(QDate::currentDate(), QDate::currentDate());
                               if (dzien.isValid())
                                   PodatnikNIP(dzien);
                           });
    actPodatnikNIPKonto = akcja(QStringLiteral("Sprawdzenie konta bankowego na białej liście"),
                                QStringLiteral("[FORM]\nISDATA\nJESTNIP\n"), [this] { SprawdzenieKonta(); });
    actHistoriaKont =
        akcja(QStringLiteral("Historia sprawdzeń kont bankowych"), QStringLiteral("[FORM]\nISDATA\n"),
              [this] { dmFirmy()->HistoriaSprawdzaniaKont(); });
    actNipPrzegladarka =
        akcja(QStringLiteral("Sprawdzenie NIP na stronie Ministerstwa Finansów"),
              QStringLiteral("[FORM]\nISDATA\nJESTNIP\n"), [this] { SprawdzenieNipPrzegladarka(); });
    auto* menu = new QMenu(btnNip);
    menu->addActions({actDaneRegon, actPelnyRegon, actStatusVat, actStatusVatNaDzien, actHistoriaVat});
    menu->addSeparator();
    menu->addActions({actPodatnikNIP, actPodatnikNIPKonto, actHistoriaKont, actNipPrzegladarka});
    btnNip->setMenu(menu);
    btnNip->show();
}

void TfrmFirmy::SprawdzenieKonta() {
    const QString konto = dmFirmy()->Firmy()->FieldByName(QStringLiteral("KONTO")).AsString().trimmed();
    if (konto.isEmpty())
        throw EKvnError(QStringLiteral("Firma nie ma podanego konta bankowego"));
    const QDate dzien = AskForDate(QDate::currentDate(), QDate::currentDate());
    if (dzien.isValid())
        PodatnikNIPKonto(dzien, konto);
}

void TfrmFirmy::KvnTestForm() {
    TfrmFirmyTemplate::KvnTestForm();
    btnNip->setEnabled(GetFormState(QStringLiteral("ISDATA")) && (GetFormState(QStringLiteral("JESTNIP")) ||
                                                                  GetFormState(QStringLiteral("JESTREGON"))));
}
