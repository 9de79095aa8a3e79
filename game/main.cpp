#include <cstdio>

int main()
{
    std::puts("Ombrel Domains");
    return 0;
}
