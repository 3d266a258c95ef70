#include "waitinglists/gPrzyczynaSkreslenia.h"

#include "platform/core/KvnError.h"
#include "ui/actions/KvnAction.h"
#include "ui/forms/KvnModal.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QStringList kKody = {QStringLiteral("2"),  QStringLiteral("3"), QStringLiteral("5"),
                           QStringLiteral("6"),  QStringLiteral("7"), QStringLiteral("8"),
                           QStringLiteral("10"), QStringLiteral("9")};
const QStringList kKodyInne = {QStringLiteral("3"),  QStringLiteral("4"),  QStringLiteral("5"),
                               QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"),
                               QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13")};

} // namespace

QString TdlgPrzyczynaSkreslenia::Kod;
QString TdlgPrzyczynaSkreslenia::KodInny;
QString TdlgPrzyczynaSkreslenia::Opis;

TdlgPrzyczynaSkreslenia::TdlgPrzyczynaSkreslenia(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Przyczyna skreślenia z kolejki oczekujących"));
    Przyczyny = new QListWidget(this);
    Przyczyny->addItems({QStringLiteral("Rezygnacja pacjenta"), QStringLiteral("Zaprzestanie wykonywania"),
                         QStringLiteral("Przeniesienie na inną listę"), QStringLiteral("Zgon pacjenta"),
                         QStringLiteral("Inf.NFZ-oczekuje u innego świadcz."),
                         QStringLiteral("Niezgłoszenie się pacjenta"),
                         QStringLiteral("Brak dostarczonego skierowania"), QStringLiteral("Inna przyczyna")});
    DataLayout()->addWidget(Przyczyny);
    gbInna = new QGroupBox(QStringLiteral("Inna przyczyna"), this);
    auto* l = new QVBoxLayout(gbInna);
    PrzyczynyInne = new QListWidget(gbInna);
    PrzyczynyInne->addItems(
        {QStringLiteral("Pacjent omyłkowo wpisany"), QStringLiteral("Pacjent zoperowany gdzie indziej"),
         QStringLiteral("Nie kwalifikuje się do operacji ze wzgl. medycznych"),
         QStringLiteral("Brak kontaktu z pacjentem"), QStringLiteral("Rezygnacja pacjenta (informacja NFZ)"),
         QStringLiteral("Rezygnacja pacjenta (informacja osoby trzeciej)"),
         QStringLiteral("Nie kwalifikuje się do leczenia w tej jednostce"),
         QStringLiteral("Zoperowany, zabieg łączony z innymi procedurami"),
         QStringLiteral("Inna przyczyna")});
    l->addWidget(PrzyczynyInne);
    OpisInnej = new QPlainTextEdit(gbInna);
    l->addWidget(OpisInnej);
    DataLayout()->addWidget(gbInna, 1);
    connect(Przyczyny, &QListWidget::currentRowChanged, this, [this] { TestFormy(); });
    connect(PrzyczynyInne, &QListWidget::currentRowChanged, this, [this] { TestFormy(); });
    resize(520, 560);
}

void TdlgPrzyczynaSkreslenia::Install() {
    if (!Installed) {
        Przyczyny->setCurrentRow(0);
        PrzyczynyInne->setCurrentRow(0);
    }
    TdlgDialogs::Install();
    TestFormy();
}

QString TdlgPrzyczynaSkreslenia::KodPrzyczyny() const {
    return kKody.value(Przyczyny->currentRow());
}

QString TdlgPrzyczynaSkreslenia::KodSzczegolow() const {
    return kKodyInne.value(PrzyczynyInne->currentRow());
}

void TdlgPrzyczynaSkreslenia::TestFormy() {
    const bool inna = KodPrzyczyny() == u"9";
    gbInna->setVisible(inna);
    OpisInnej->setVisible(inna && KodSzczegolow() == u"13");
}

void TdlgPrzyczynaSkreslenia::UstawPrzyczyne(int APozycja) {
    Przyczyny->setCurrentRow(APozycja);
}

void TdlgPrzyczynaSkreslenia::UstawSzczegoly(int APozycja) {
    PrzyczynyInne->setCurrentRow(APozycja);
}

void TdlgPrzyczynaSkreslenia::UstawOpis(const QString& AOpis) {
    OpisInnej->setPlainText(AOpis);
}

void TdlgPrzyczynaSkreslenia::OkExecute() {
    if (KodPrzyczyny() == u"9" && KodSzczegolow() == u"13" && OpisInnej->toPlainText().trimmed().isEmpty())
        throw EKvnError(QStringLiteral("Brak opisu innej przyczyny"));
    Kod = KodPrzyczyny();
    // Kept whatever the reason: the sending passes it on only for "Inna przyczyna".
    KodInny = KodSzczegolow();
    Opis = OpisInnej->toPlainText();
    TdlgDialogs::OkExecute();
}

void PrzyczynaSkreslenia(QString& AKodInny, QString& AOpis, QString& AKod, QWidget* AMaster) {
    AKodInny.clear();
    AOpis.clear();
    AKod.clear();
    QPointer<TdlgPrzyczynaSkreslenia> dialog;
    if (ExecuteDialog(dialog, {}, nullptr, true, AMaster)) {
        AKod = TdlgPrzyczynaSkreslenia::Kod;
        AKodInny = TdlgPrzyczynaSkreslenia::KodInny;
        AOpis = TdlgPrzyczynaSkreslenia::Opis;
    }
}
