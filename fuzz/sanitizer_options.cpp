// A fuzz run frees millions of small blocks; the default quarantine of 256 MB
// keeps touching fresh pages and costs two thirds of the runs. 16 MB still
// holds every block an input frees.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=16";
}
