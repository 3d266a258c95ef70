#include "registers/persons/fOsoby.h"

#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBComboBox.h"

TfrmOsoby::TfrmOsoby(QWidget* parent) : TfrmOsobyTemplate(parent) {
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=KARTOTEKI\nPRAWO=OSOBY\nRODZAJ=F\nTYPDOTYCZY=\n"));
    DodajEdycje(QStringLiteral("Specjalność"), QStringLiteral("SPECJALNOSC"));
    DodajListe(QString(), QStringLiteral("GRUPASPEC"), QStringLiteral("WykazSpecjalnosci"));
    DodajListe(QStringLiteral("Typ personelu"), QStringLiteral("TYP_PERSONELU"),
               QStringLiteral("TypyPersonelu"));
    DodajEdycje(QStringLiteral("Nr &Pr.Wyk.Zawodu"), QStringLiteral("SYMBOL"));
    // The group is given by whoever makes the person; it is only shown here.
    DodajListe(QStringLiteral("Grupa"), QStringLiteral("GRUPA"), QStringLiteral("GrupyOsob"))
        ->setEnabled(false);
    for (const char* pole : {"SPEC1", "SPEC2"}) {
        TKvnDBComboBox* lista =
            DodajListe(QString(), QString::fromLatin1(pole), QStringLiteral("SpecjalnosciLekarskie"));
        lista->ShowType = stBoth;
        lista->setMaxVisibleItems(20);
    }
}
