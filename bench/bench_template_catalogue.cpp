// Times buildTemplateCatalogue on one templates folder: the first run and the median and
// fastest of the following ones, in milliseconds, with the number of entries listed.
//
// Usage: bench_template_catalogue [--runs N] TEMPLATES_FOLDER
// Prints one line: "entries=E first=F median=M fastest=S".
#include "templates/TemplateCatalogue.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    int runs = 15;
    if (arguments.size() >= 2 && arguments.front() == u"--runs") {
        runs = arguments.at(1).toInt();
        arguments = arguments.mid(2);
    }
    if (arguments.size() != 1 || runs < 1) {
        std::fprintf(stderr, "usage: bench_template_catalogue [--runs N] TEMPLATES_FOLDER\n");
        return 2;
    }
    const mv::TemplateFolders folders{arguments.front(), {}};

    qsizetype entries = 0;
    const auto timeOnce = [&] {
        QElapsedTimer timer;
        timer.start();
        entries = mv::buildTemplateCatalogue(folders).size();
        return double(timer.nsecsElapsed()) / 1e6;
    };
    const double first = timeOnce();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(timeOnce());
    std::sort(times.begin(), times.end());
    std::printf("entries=%lld first=%.3f median=%.3f fastest=%.3f\n",
                static_cast<long long>(entries), first, times[times.size() / 2], times.front());
    return 0;
}
