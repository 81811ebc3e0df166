// Streaming generation of the llama.cpp runtime against two references built from the same
// llama.cpp source: llama-bench, and the floor, a bare decode loop with the runtime's own
// context and sampler (what the runtime's threads and signals are measured against), on a
// random-weight model of about 640 million parameters (Q8_0, ~680 MB:
// larger than the caches, so decoding reads the weights from memory for every token). Its
// 32,000-token vocabulary keeps sampling (which llama-bench leaves out) at the share of a token's
// time it has with the real model, a 262,144-token vocabulary over some 4.5 GB of weights.
//
// The runtime and its floor each generate in a process of their own, as llama-bench does. Every
// thread that decodes leads its own team of OpenMP threads, and libgomp spins at the barrier
// between a graph's steps only while all its teams together fit on the cores; beyond that every
// barrier sleeps in the kernel. Two teams of 7 on 8 cores, the floor's and the runtime's in one
// process, decoded at a quarter of llama-bench's speed.
#include "app/core/model_runtime/LlamaLoadedModel.h"
#include "app/core/model_runtime/LlamaModelRuntime.h"
#include "app/core/model_runtime/LlamaPrompt.h"
#include "app/core/model_runtime/RuntimeConversation.h"
#include "app/core/model_runtime/RuntimeModel.h"

#include "LoadAverage.h"
#include "app/model_runtime/RandomGgufModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <llama.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zorvik;

namespace {

constexpr int kGenerated = 128;
constexpr int kPromptTokens = 200;
constexpr double kTargetFloorRatio = 0.98;
// What the runtime kept of llama-bench's speed when last measured on a quiet machine.
constexpr double kKeptBenchRatio = 0.963;
// The argument that makes this binary a child that times one round of one of the two.
const QString kRoundArgument = QStringLiteral("--generation-round=");

struct Figures {
    double ourTokensPerSecond = 0;
    double llamaBenchTokensPerSecond = 0;
    double floorTokensPerSecond = 0;
    double medianBenchRatio = 0;
    double medianFloorRatio = 0;
    double floorBenchRatio = 0;
    double ourFirstPieceMs = 0;
    double llamaBenchPrompt200Ms = 0;
} figures;

QString cacheDir() {
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + "/.cache";
    return base + "/zorvik/bench";
}

// Made once and kept in the cache: writing it takes a few seconds.
const QString& modelPath() {
    static const QString path = [] {
        const QString file = cacheDir() + "/random-640m-q8_0.gguf";
        if (!QFileInfo::exists(file)) {
            QDir().mkpath(cacheDir());
            test::RandomGgufModel model;
            model.vocabPath = test::RandomGgufModel::vocabulary("llama-spm");
            model.embedding = 1024;
            model.layers = 36;
            model.heads = 16;
            model.feedForward = 4096;
            model.weightType = GGML_TYPE_Q8_0;
            model.write(file + ".partial");
            QFile::rename(file + ".partial", file);
        }
        return file;
    }();
    return path;
}

struct Loaded {
    uint64_t bytes;
    int threads;
    QString prompt200;
};

// What the runtime chooses for this model, so llama-bench runs with the same threads.
const Loaded& loaded() {
    static const Loaded info = [] {
        auto model = LlamaLoadedModel::load(modelPath(), 4096);
        QString prompt;
        for (int i = 0; LlamaPrompt::tokenize(model->model(), prompt).size() < kPromptTokens; ++i)
            prompt += QString("word%1 ").arg(i);
        return Loaded{llama_model_size(model->model()), model->threads(), prompt};
    }();
    return info;
}

// llama-bench's average tokens per second for one test.
double llamaBench(const QStringList& test) {
    QProcess process;
    process.start(
        QString(ZORVIK_LLAMA_PREFIX) + "/bin/llama-bench",
        QStringList{"-m", modelPath(), "-t", QString::number(loaded().threads), "-o", "json"} +
            test);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return 0;
    const QJsonArray results = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    return results.isEmpty() ? 0 : results.first().toObject().value("avg_ts").toDouble();
}

void BM_LlamaBenchPrompt200(benchmark::State& state) {
    for (auto _ : state) {
        const double tokensPerSecond =
            llamaBench({"-p", QString::number(kPromptTokens), "-n", "0", "-r", "3"});
        if (tokensPerSecond <= 0) {
            state.SkipWithError("llama-bench failed");
            return;
        }
        figures.llamaBenchPrompt200Ms = 1000.0 * kPromptTokens / tokensPerSecond;
        state.SetIterationTime(kPromptTokens / tokensPerSecond);
    }
}

// The runtime with the bench model open; the event loop sleeps while waiting, as the app's does.
struct OpenRuntime {
    QTemporaryDir appData;
    LlamaModelRuntime runtime{appData.path()};
    std::shared_ptr<RuntimeModel> model;

    OpenRuntime() {
        wait(runtime.initialize());
        wait(runtime.installFromFile(modelPath()));
        auto opened = runtime.openActiveModel(4096);
        wait(opened);
        model = opened.result();
    }
    template <typename T> static void wait(const QFuture<T>& future) {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec();
    }
};

struct Timing {
    double firstPieceMs = 0;
    double tokensPerSecond = 0;
};

// Sends the prompt, times the first piece and the next `pieces` ones, then stops.
Timing converse(RuntimeModel& model, const QString& prompt, int pieces) {
    auto conversation = model.createConversation(0.7);
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 firstNs = 0;
    qint64 lastNs = 0;
    int count = 0;
    bool ended = false;
    QObject::connect(conversation.get(), &RuntimeConversation::piece, [&](const QString&) {
        if (count == 0)
            firstNs = clock.nsecsElapsed();
        if (count++ == pieces) {
            lastNs = clock.nsecsElapsed();
            loop.quit();
        }
    });
    auto end = [&] {
        ended = true;
        loop.quit();
    };
    QObject::connect(conversation.get(), &RuntimeConversation::finished, end);
    QObject::connect(conversation.get(), &RuntimeConversation::failed, end);
    clock.start();
    conversation->sendQuery(prompt);
    loop.exec();
    OpenRuntime::wait(conversation->stop());
    conversation->close();
    if (ended && count <= pieces)
        return {};
    return {firstNs / 1e6, pieces / ((lastNs - firstNs) / 1e9)};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The floor: the runtime's context and sampler in a bare loop, as llama.cpp's simple example
// decodes, timed like converse from the first piece over the next `pieces`.
double bareTokensPerSecond(LlamaLoadedModel& model, int pieces) {
    llama_context* context = model.context();
    llama_memory_clear(llama_get_memory(context), true);
    std::vector<llama_token> prompt = LlamaPrompt::tokenize(model.model(), "Hi");
    llama_decode(context, llama_batch_get_one(prompt.data(), int32_t(prompt.size())));
    llama_sampler* sampler = llama_sampler_chain_init(llama_sampler_chain_default_params());
    llama_sampler_chain_add(sampler, llama_sampler_init_temp(0.7f));
    llama_sampler_chain_add(sampler, llama_sampler_init_dist(LLAMA_DEFAULT_SEED));
    char text[256];
    QElapsedTimer clock;
    llama_token token = llama_sampler_sample(sampler, context, -1);
    llama_token_to_piece(model.vocab(), token, text, sizeof text, 0, false);
    clock.start();
    for (int i = 0; i < pieces; ++i) {
        llama_decode(context, llama_batch_get_one(&token, 1));
        token = llama_sampler_sample(sampler, context, -1);
        llama_token_to_piece(model.vocab(), token, text, sizeof text, 0, false);
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    llama_sampler_free(sampler);
    return pieces / seconds;
}

// One round in this process, which runs nothing else: the tokens per second of `who` ("runtime"
// or "floor") after a warm-up like llama-bench's, or 0 when that failed.
double generationRound(const QString& who) {
    if (who == "floor") {
        llama_backend_init();
        auto bare = LlamaLoadedModel::load(modelPath(), 4096);
        bareTokensPerSecond(*bare, 8);
        return bareTokensPerSecond(*bare, kGenerated);
    }
    OpenRuntime open;
    converse(*open.model, "Hi", 8);
    // Pieces are counted, not tokens: a token without text of its own makes this lower.
    // A random model may draw its end-of-generation token early: that round is run again.
    double rate = 0;
    for (int attempt = 0; attempt < 3 && rate <= 0; ++attempt)
        rate = converse(*open.model, "Hi", kGenerated).tokensPerSecond;
    return rate;
}

// One round of `who` in a child process of this binary.
double generationRoundApart(const QString& who) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {kRoundArgument + who});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return 0;
    return process.readAllStandardOutput().trimmed().toDouble();
}

// Each round runs llama-bench, the floor, then the runtime, each in a process of its own, so all
// three see much the same load of the machine. On a shared machine a round can lose half its
// speed to other work: the best round of each says what the code can do; the medians of the
// rounds' ratios are reported.
void BM_GenerationAgainstLlamaBench(benchmark::State& state) {
    std::vector<double> ours, reference, floors, benchRatios, floorRatios, floorBench;
    for (auto _ : state) {
        const double referenceRate =
            llamaBench({"-p", "0", "-n", QString::number(kGenerated), "-r", "1"});
        const double floorRate = generationRoundApart("floor");
        const double ourRate = generationRoundApart("runtime");
        std::printf("  round %zu: llama-bench %.1f, floor %.1f, runtime %.1f tokens/s; load %s\n",
                    ours.size() + 1, referenceRate, floorRate, ourRate, loadAverage().c_str());
        if (referenceRate <= 0 || floorRate <= 0 || ourRate <= 0) {
            state.SkipWithError("llama-bench or a round failed, or the answer ended early");
            return;
        }
        ours.push_back(ourRate);
        reference.push_back(referenceRate);
        floors.push_back(floorRate);
        benchRatios.push_back(ourRate / referenceRate);
        floorRatios.push_back(ourRate / floorRate);
        floorBench.push_back(floorRate / referenceRate);
        state.SetIterationTime(kGenerated / ourRate);
    }
    figures.ourTokensPerSecond = *std::max_element(ours.begin(), ours.end());
    figures.llamaBenchTokensPerSecond = *std::max_element(reference.begin(), reference.end());
    figures.floorTokensPerSecond = *std::max_element(floors.begin(), floors.end());
    figures.medianBenchRatio = median(benchRatios);
    figures.medianFloorRatio = median(floorRatios);
    figures.floorBenchRatio = median(floorBench);
    state.counters["runtime_tokens_per_second"] = figures.ourTokensPerSecond;
    state.counters["llama_bench_tokens_per_second"] = figures.llamaBenchTokensPerSecond;
    state.counters["floor_tokens_per_second"] = figures.floorTokensPerSecond;
    state.counters["median_floor_ratio"] = figures.medianFloorRatio;
    state.counters["median_bench_ratio"] = figures.medianBenchRatio;
}

// In this process: it is the only one here that decodes.
void BM_RuntimeFirstPiece200TokenPrompt(benchmark::State& state) {
    OpenRuntime open;
    converse(*open.model, "Hi", 1);
    std::vector<double> times;
    for (auto _ : state) {
        const Timing timing = converse(*open.model, loaded().prompt200, 1);
        times.push_back(timing.firstPieceMs);
        state.SetIterationTime(timing.firstPieceMs / 1000);
    }
    figures.ourFirstPieceMs = median(times);
}

BENCHMARK(BM_GenerationAgainstLlamaBench)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LlamaBenchPrompt200)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuntimeFirstPiece200TokenPrompt)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void printSummary() {
    const double modelMb = double(loaded().bytes) / 1e6;
    std::printf("\nmodel: %.0f MB of weights read per token, %d threads\n", modelMb,
                loaded().threads);
    std::printf("generation against its floor (the runtime's context and sampler in a bare loop), "
                "median ratio of the paired rounds: %.3f (target at least %.2f)%s\n",
                figures.medianFloorRatio, kTargetFloorRatio,
                figures.medianFloorRatio >= kTargetFloorRatio ? "" : " below target");
    std::printf("  against llama-bench: runtime %.3f (keep at least %.3f)%s, floor %.3f (median "
                "ratios; llama-bench samples nothing)\n",
                figures.medianBenchRatio, kKeptBenchRatio,
                figures.medianBenchRatio >= kKeptBenchRatio ? "" : " below target",
                figures.floorBenchRatio);
    std::printf(
        "  best rounds: runtime %.1f, floor %.1f, llama-bench %.1f tokens/s (runtime %.3f of "
        "llama-bench, %.3f of the floor)\n",
        figures.ourTokensPerSecond, figures.floorTokensPerSecond, figures.llamaBenchTokensPerSecond,
        figures.ourTokensPerSecond / figures.llamaBenchTokensPerSecond,
        figures.ourTokensPerSecond / figures.floorTokensPerSecond);
    std::printf("first piece after a %d-token prompt: %.1f ms (llama-bench prompt alone %.1f ms)\n",
                kPromptTokens, figures.ourFirstPieceMs, figures.llamaBenchPrompt200Ms);
    std::printf("load %s\n", loadAverage().c_str());
}

// The child's part: one round, its tokens per second on standard output.
int runRound(const QString& who) {
    const double rate = generationRound(who);
    std::printf("%f\n", rate);
    return rate > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    llama_log_set([](ggml_log_level, const char*, void*) {}, nullptr);
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (first.startsWith(kRoundArgument))
        return runRound(first.mid(kRoundArgument.size()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
