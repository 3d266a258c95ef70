#pragma once

#include "framework/dataset/KvnDataModuleKit.h"
#include "platform/data/KvnDataSet.h"
#include "ui/forms/tmpKvnForm.h"

#include <QPointer>
#include <QString>
#include <functional>

class QFormLayout;
class QLineEdit;
class QToolButton;
class QWidget;

// The condition pages' choice fields: a read-only text with its choice ("...") and clear ("X")
// buttons, added as a row of the page's form.
QLineEdit* PoleWyboru(QWidget* AStrona, QFormLayout* AForm, const QString& AEtykieta, QToolButton*& AWybor,
                      QToolButton*& ACzysc);

// Opens a look-up window modally; a chosen row hands its KLUCZ and its text field APoleTekstu to
// AUstaw, a cancelled one nothing.
template <class F>
void WybierzZListy(QPointer<F>& AOkno, const char* APoleTekstu,
                   const std::function<void(int, const QString&)>& AUstaw, const TVarRecsArray& AArgs = {}) {
    TOpenFormParams params;
    params.Modal = true;
    params.Args = AArgs;
    params.OnSetResult = [APoleTekstu, AUstaw](QObject*, KvnDataSet* d) {
        if (MaWiersz(d))
            AUstaw(Liczba(*d, "KLUCZ"), Tekst(*d, APoleTekstu));
    };
    OpenForm(AOkno, params);
}
