#include "waitinglists/gPrzyczynaZmianyTerminu.h"

#include "platform/os/KvnClock.h"
#include "ui/actions/KvnAction.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QDate TdlgPrzyczynaZmianyTerminu::NowaData;
QString TdlgPrzyczynaZmianyTerminu::KodZmiany;
QString TdlgPrzyczynaZmianyTerminu::OpisZmiany;

TdlgPrzyczynaZmianyTerminu::TdlgPrzyczynaZmianyTerminu(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Podaj nową datę i przyczynę zmiany terminu"));
    auto* f = new QFormLayout;
    DataLayout()->addLayout(f);
    NowaDataPrzyjecia = new QDateEdit(this);
    NowaDataPrzyjecia->setCalendarPopup(true);
    NowaDataPrzyjecia->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    f->addRow(QStringLiteral("Nowa data przyjęcia"), NowaDataPrzyjecia);
    Przyczyny = new QListWidget(this);
    Przyczyny->addItems(
        {QStringLiteral("Termin wpisany przez pomyłkę"),
         QStringLiteral("Termin przypada w dzień wolny od pracy"),
         QStringLiteral("Względy medyczne - przyspieszenie terminu"),
         QStringLiteral("Względy medyczne - czasowe odroczenie terminu"),
         QStringLiteral("Uzasadniona prośba pacjenta"), QStringLiteral("Przesunięcie grupowe"),
         QStringLiteral("Powody organizacyjne świadczeniodawcy"), QStringLiteral("Brak kompletu badań"),
         QStringLiteral("Aktualizacja terminu wyznaczonego pierwotnie z dokładnością do tygodnia"),
         QStringLiteral("Inny")});
    DataLayout()->addWidget(new QLabel(QStringLiteral("Przyczyna zmiany terminu"), this));
    DataLayout()->addWidget(Przyczyny, 1);
    Opis = new QPlainTextEdit(this);
    DataLayout()->addWidget(Opis);
    connect(Przyczyny, &QListWidget::currentRowChanged, this, [this] { TestFormy(); });
    connect(Opis, &QPlainTextEdit::textChanged, this, [this] { TestFormy(); });
    acnOK()->SetActionStates(QStringLiteral("[FORM]\nSADANE\n"));
    resize(560, 480);
}

void TdlgPrzyczynaZmianyTerminu::Install() {
    if (!Installed) {
        const QDate dzis = KvnClock::Instance().Now().date();
        NowaDataPrzyjecia->setMinimumDate(dzis);
        NowaDataPrzyjecia->setDate(dzis);
        Przyczyny->setCurrentRow(0);
    }
    TdlgDialogs::Install();
    TestFormy();
}

bool TdlgPrzyczynaZmianyTerminu::OpisWymagany() const {
    const int kod = Przyczyny->currentRow() + 1;
    return kod == 8 || kod == 9 || kod == 10;
}

void TdlgPrzyczynaZmianyTerminu::TestFormy() {
    Opis->setVisible(OpisWymagany());
    const QString opis = Opis->toPlainText().split(u'\n').join(u' ').trimmed();
    SetFormState(QStringLiteral("SADANE"),
                 Przyczyny->currentRow() >= 0 && (!OpisWymagany() || !opis.isEmpty()));
}

void TdlgPrzyczynaZmianyTerminu::UstawPrzyczyne(int APozycja) {
    Przyczyny->setCurrentRow(APozycja);
    TestFormy();
}

void TdlgPrzyczynaZmianyTerminu::UstawOpis(const QString& AOpis) {
    Opis->setPlainText(AOpis);
    TestFormy();
}

void TdlgPrzyczynaZmianyTerminu::UstawDate(const QDate& ADzien) {
    // The editor refuses a date before its minimum, today.
    NowaDataPrzyjecia->setDate(ADzien);
}

void TdlgPrzyczynaZmianyTerminu::OkExecute() {
    TestFormy();
    if (!GetFormState(QStringLiteral("SADANE")))
        return;
    KodZmiany = QString::number(Przyczyny->currentRow() + 1);
    OpisZmiany = OpisWymagany() ? Opis->toPlainText() : QString();
    NowaData = NowaDataPrzyjecia->date();
    TdlgDialogs::OkExecute();
}
