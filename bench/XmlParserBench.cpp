/*
 * Measures how fast the XML parser reads a generated language file, at three sizes.
 */
#include "game/lib/ombrelXML.h"

#include <benchmark/benchmark.h>

namespace {

// A language file: one element whose attributes are the texts, some with entities.
std::string languageDocument(int texts)
{
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lang\n";
    // Every text carries three entities, so decoding them is part of the measured cost.
    for (int i = 0; i < texts; ++i)
        doc += "    key_" + std::to_string(i) + "=\"Text number " + std::to_string(i) +
               " &amp; &quot;more&quot;\"\n";
    return doc + "/>\n";
}

void BM_ParseLanguageDocument(benchmark::State& state)
{
    const std::string doc = languageDocument(static_cast<int>(state.range(0)));
    const game::XmlParser parser;
    for (auto _ : state) benchmark::DoNotOptimize(parser.ParseXmlText(doc));
    // Total bytes are passes times document size, which makes the reported throughput comparable
    // between sizes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ParseLanguageDocument)->Arg(250)->Arg(2500)->Arg(25000);

} // namespace
