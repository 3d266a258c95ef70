#include "accounting/KvnCheckListDialog.h"

#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncText.h"
#include "platform/core/KvnError.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckListBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnEdit.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {

const QString kPusty = QStringLiteral(";");

// The ticked keys, each followed by ';'.
QString Zaznaczone(const TKvnCheckListBox& wykaz) {
    QString wynik;
    for (const QString& k : wykaz.Value().split(u';', Qt::SkipEmptyParts))
        wynik += k + u';';
    return wynik;
}

} // namespace

bool WyborPozycjiListy(const QStringList& ASlownik, const QString& AWybrane, const QString& ACaption) {
    QPointer<TdlgCheckList> dialog;
    TKontekstListyWyboru kontekst;
    kontekst.Slownik = ASlownik.join(u'\n');
    kontekst.Zaznaczone = AWybrane;
    kontekst.Tytul = ACaption;
    return ExecuteDialog(dialog, kontekst);
}

TKontekstListyWyboru TKontekstListyWyboru::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    TKontekstListyWyboru k;
    k.Zestawy = AArgs.ArgsAsBoolean(0);
    k.Slownik = AArgs.ArgsAsString(1);
    if (k.Zestawy) {
        k.NazwyZestawow = AArgs.ArgsAsString(2);
        k.WartosciZestawow = AArgs.ArgsAsString(3);
        k.Tytul = AArgs.ArgsAsString(4);
    } else {
        k.Zaznaczone = AArgs.ArgsAsString(2);
        k.Tytul = AArgs.ArgsAsString(3);
    }
    return k;
}

TdlgCheckList::TdlgCheckList(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Wybór pozycji listy"));
    pnlZestawy = new QWidget(this);
    auto* zestawy = new QHBoxLayout(pnlZestawy);
    zestawy->setContentsMargins(0, 0, 0, 0);
    Lista = new TKvnComboBox(pnlZestawy);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->OnChange = [this](QWidget*) {
        if (!FOdczyt)
            WybierzZestaw(Biezacy());
    };
    zestawy->addWidget(Lista, 1);
    PozycjaListy = new TKvnEdit(pnlZestawy);
    PozycjaListy->setObjectName(QStringLiteral("PozycjaListy"));
    connect(PozycjaListy, &QLineEdit::textChanged, this, [this] { StanPrzyciskow(); });
    zestawy->addWidget(PozycjaListy, 1);
    btnDodaj = new TKvnBitBtn(QStringLiteral("+"), pnlZestawy);
    btnDodaj->setToolTip(QStringLiteral("Utwórz nowy zestaw"));
    connect(btnDodaj, &QPushButton::clicked, this, [this] { RunReported([this] { DodajZestaw(); }); });
    zestawy->addWidget(btnDodaj);
    btnUsun = new TKvnBitBtn(QStringLiteral("-"), pnlZestawy);
    btnUsun->setToolTip(QStringLiteral("Usuń bieżący zestaw"));
    connect(btnUsun, &QPushButton::clicked, this, [this] { RunReported([this] { UsunZestaw(); }); });
    zestawy->addWidget(btnUsun);
    DataLayout()->addWidget(pnlZestawy);

    Wykaz = new TKvnCheckListBox(this);
    Wykaz->setObjectName(QStringLiteral("Wykaz"));
    Wykaz->OnClickCheck = [this](QWidget*) { Zaznaczono(); };
    DataLayout()->addWidget(Wykaz, 1);

    auto* przyciski = new QHBoxLayout;
    btnMinus = new TKvnBitBtn(QStringLiteral("-"), this);
    btnMinus->setToolTip(QStringLiteral("Odznacz wszystkie"));
    connect(btnMinus, &QPushButton::clicked, this, [this] { Wykaz->ClearChecked(); });
    btnPlus = new TKvnBitBtn(QStringLiteral("+"), this);
    btnPlus->setToolTip(QStringLiteral("Zaznacz wszystkie"));
    connect(btnPlus, &QPushButton::clicked, this, [this] { Wykaz->AllCheck(); });
    przyciski->addWidget(btnMinus);
    przyciski->addWidget(btnPlus);
    przyciski->addStretch(1);
    DataLayout()->addLayout(przyciski);
}

void TdlgCheckList::Install() {
    TdlgDialogs::Install();
    const TKontekstListyWyboru& kontekst = Kontekst<TKontekstListyWyboru>();
    FZLista = kontekst.Zestawy;
    Wykaz->SetLocalDictionary(TextToLines(kontekst.Slownik));
    setWindowTitle(QStringLiteral("Wybór pozycji listy"));
    if (!FZLista) {
        pnlZestawy->hide();
        Wykaz->SetValue(kontekst.Zaznaczone);
        if (!kontekst.Tytul.isEmpty())
            setWindowTitle(kontekst.Tytul);
        return;
    }
    pnlZestawy->show();
    FNameList = TextToLines(kontekst.NazwyZestawow);
    FValueList = TextToLines(kontekst.WartosciZestawow);
    OdswiezListe(0);
    WybierzZestaw(0);
    if (!kontekst.Tytul.isEmpty())
        setWindowTitle(kontekst.Tytul);
}

int TdlgCheckList::Biezacy() const {
    bool ok = false;
    const int i = Lista->Value().toInt(&ok);
    return ok && i >= 0 && i < FNameList.size() ? i : -1;
}

void TdlgCheckList::OdswiezListe(int wybrany) {
    FOdczyt = true;
    QStringList linie;
    for (int i = 0; i < FNameList.size(); ++i)
        linie << QString::number(i) + u'=' + FNameList.at(i);
    Lista->SetLocalDictionary(linie);
    Lista->SetValue(wybrany >= 0 && wybrany < FNameList.size() ? QString::number(wybrany) : QString());
    FOdczyt = false;
}

void TdlgCheckList::WybierzZestaw(int index) {
    FOdczyt = true;
    if (index >= 0 && index < FNameList.size()) {
        Wykaz->SetValue(index < FValueList.size() ? FValueList.at(index) : QString());
        PozycjaListy->setText(FNameList.at(index));
    } else {
        Wykaz->SetValue(QString());
        PozycjaListy->clear();
    }
    FOdczyt = false;
    StanPrzyciskow();
}

void TdlgCheckList::Zaznaczono() {
    if (!FZLista || FOdczyt)
        return;
    const int i = Biezacy();
    if (i < 0)
        return;
    while (FValueList.size() <= i)
        FValueList << kPusty;
    const QString wartosc = Zaznaczone(*Wykaz);
    FValueList[i] = wartosc.isEmpty() ? kPusty : wartosc;
}

void TdlgCheckList::DodajZestaw() {
    const QString nazwa = PozycjaListy->text().trimmed();
    if (nazwa.isEmpty())
        return;
    if (FNameList.contains(nazwa))
        throw EKvnError(QStringLiteral("Istnieje już wskazana nazwa"));
    while (FValueList.size() < FNameList.size())
        FValueList << kPusty;
    FNameList << nazwa;
    FValueList << kPusty;
    OdswiezListe(int(FNameList.size()) - 1);
    WybierzZestaw(int(FNameList.size()) - 1);
}

void TdlgCheckList::UsunZestaw() {
    const int i = Biezacy();
    if (i <= 0)
        return;
    if (!Question(QStringLiteral("Czy usunąć dane bieżącej pozycji ?")))
        return;
    FNameList.removeAt(i);
    if (i < FValueList.size())
        FValueList.removeAt(i);
    OdswiezListe(0);
    WybierzZestaw(0);
}

void TdlgCheckList::StanPrzyciskow() {
    btnDodaj->setEnabled(!PozycjaListy->text().trimmed().isEmpty());
    btnUsun->setEnabled(Biezacy() > 0);
}

void TdlgCheckList::OkExecute() {
    WybranePozycjeListy = Zaznaczone(*Wykaz);
    WartosciZestawow = FValueList.join(u'\n');
    NazwyZestawow = FNameList.join(u'\n');
    TdlgDialogs::OkExecute();
}
