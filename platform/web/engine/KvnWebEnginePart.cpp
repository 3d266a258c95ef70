#include "platform/web/engine/KvnWebEngineView.h"

// The entry point of the web engine part (libkvn_web.so), which KvnWebView::Create opens at the
// first window showing a page.
extern "C" Q_DECL_EXPORT KvnWebView* KvnCreateWebEngineView(QWidget* parent) {
    return new KvnWebEngineView(parent);
}
