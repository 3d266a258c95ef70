#include "ui/dbcontrols/KvnDBNavigator.h"

#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/controls/KvnControlsFunc.h"

#include <QHBoxLayout>

TKvnDBNavigator::TKvnDBNavigator(QWidget* parent) : QWidget(parent) {
    static const char* const kHints[nbCount] = {"Początek", "Poprzedni",   "Następny", "Ostatni",
                                                "Nowy",     "Usuń",        "Poprawki", "Zapamiętaj",
                                                "Anuluj",   "Odśwież dane"};
    static const char* const kFaces[nbCount] = {"|<", "<", ">", ">|", "+", "-", "^", "✓", "✗", "↻"};
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (int i = 0; i < nbCount; ++i) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8(kFaces[i]));
        button->setToolTip(QString::fromUtf8(kHints[i]));
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        m_buttons[size_t(i)] = button;
        connect(button, &QToolButton::clicked, this,
                [this, i] { RunReported([this, i] { BtnClick(Button(i)); }); });
    }
}

void TKvnDBNavigator::BtnClick(Button button) {
    KvnDataSet* data = m_source ? m_source->DataSet() : nullptr;
    if (!data || !data->Active())
        return;
    switch (button) {
    case nbFirst:
        data->First();
        break;
    case nbPrior:
        data->Prior();
        break;
    case nbNext:
        data->Next();
        break;
    case nbLast:
        data->Last();
        break;
    case nbInsert:
        data->Insert();
        break;
    case nbDelete:
        // Deleting is not undone by anything on the window: it asks first.
        if (!Question(QStringLiteral("Usunąć rekord?")))
            throw EKvnAbort();
        data->Delete();
        break;
    case nbEdit:
        data->Edit();
        break;
    case nbPost:
        data->Post();
        break;
    case nbCancel:
        data->Cancel();
        break;
    case nbRefresh:
        data->Refresh();
        break;
    case nbCount:
        break;
    }
}
