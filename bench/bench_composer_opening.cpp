// Times the composer's opening as a host sees it: from the call of execute_plugin2 to the
// composer shown, and to its template list first painted, in milliseconds. This program is the
// host (the reference host's functions, an empty photo catalogue) and closes the composer as
// soon as the list is painted; the plug-in is loaded once and run 1 + N times.
//
// Usage: bench_composer_opening [--runs N] PLUGIN.so
// Prints one line: "entries=E shown_first=F shown_median=M shown_fastest=S painted_first=...
// painted_median=... painted_fastest=...". The plug-in's templates are those of the Templates
// folder beside PLUGIN.so.
#include "host/core/HostSession.h"
#include "host/core/PluginLibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QListWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Notes when the composer is shown and when its template list is first painted, then closes
// the composer.
class OpeningWatch : public QObject
{
  public:
    QElapsedTimer clock;
    double shown = -1;
    double painted = -1;
    int entries = -1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        if (event->type() == QEvent::Show && shown < 0 &&
            widget->objectName() == QLatin1String("fsMainForm")) {
            shown = elapsed();
        } else if (event->type() == QEvent::Paint && shown >= 0 && painted < 0 &&
                   widget->parentWidget() &&
                   widget->parentWidget()->objectName() == QLatin1String("LBTemplateList")) {
            painted = elapsed();
            auto* list = static_cast<QListWidget*>(widget->parentWidget());
            entries = list->count();
            QTimer::singleShot(0, list->window(), &QWidget::close);
        }
        return false;
    }

  private:
    double elapsed() const { return double(clock.nsecsElapsed()) / 1e6; }
};

struct Times
{
    double first = 0;
    double median = 0;
    double fastest = 0;
};

Times summary(const std::vector<double>& all)
{
    std::vector<double> following(all.begin() + 1, all.end());
    std::sort(following.begin(), following.end());
    return {all.front(), following[following.size() / 2], following.front()};
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    int runs = 15;
    if (arguments.size() >= 2 && arguments.front() == u"--runs") {
        runs = arguments.at(1).toInt();
        arguments = arguments.mid(2);
    }
    if (arguments.size() != 1 || runs < 1) {
        std::fprintf(stderr, "usage: bench_composer_opening [--runs N] PLUGIN.so\n");
        return 2;
    }
    mv::HostSession session{mv::PhotoCatalog()};
    mv::PluginLibrary plugin;
    if (!plugin.load(arguments.front())) {
        std::fprintf(stderr, "bench_composer_opening: %s\n", qPrintable(plugin.errorString()));
        return 1;
    }

    std::vector<double> shown;
    std::vector<double> painted;
    int entries = -1;
    for (int i = 0; i <= runs; ++i) {
        OpeningWatch watch;
        application.installEventFilter(&watch);
        watch.clock.start();
        plugin.execute(0);
        application.removeEventFilter(&watch);
        if (watch.painted < 0) {
            std::fprintf(stderr, "bench_composer_opening: the composer was not shown\n");
            return 1;
        }
        shown.push_back(watch.shown);
        painted.push_back(watch.painted);
        entries = watch.entries;
    }
    plugin.unload();
    const Times s = summary(shown);
    const Times p = summary(painted);
    std::printf("entries=%d shown_first=%.3f shown_median=%.3f shown_fastest=%.3f "
                "painted_first=%.3f painted_median=%.3f painted_fastest=%.3f\n",
                entries, s.first, s.median, s.fastest, p.first, p.median, p.fastest);
    return 0;
}
