#define TWO(a) (a + a)
namespace ns { int shared = 1; }
enum { RED = 3, GREEN };
class Base { int v; Base() { v = 1; } int get() { return v; } };
class Derived : Base { int extra; int get() { return extra + TWO(2); } };
class Wrapped : Node { Wrapped(int a, int b) : Node(a, b) { } };
int f(int a, int b = 5) { return a * b; }
int arr[] = (1, 2, 3);
int total = 0;
foreach (int x; arr) total += x;
forloop (int i = 0; 10) { if (i % 2) continue; total++; }
switch (total) { case RED: total = 0; break; default: total--; }
Derived d = new Derived();
total = d.get() + f(1) + mix(1) + engine.controls.getState(2);
Node n = new Node(2, 3);
total += n.scaled(1);
float g = 0.3f;
goto done;
total = -1;
done:
