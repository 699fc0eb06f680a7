// Sums the numbers.
use std::collections::HashMap;

#[derive(Debug)]
pub struct Total { value: i64 }

impl Total {
    pub fn add(&mut self, n: i64) -> Option<i64> {
        if n < 0 { return None; }
        self.value += n;
        Some(self.value)
    }
}
fn main() { let mut t = Total { value: 0 }; println!("{:?}", t.add(1)); let _m: HashMap<u8, u8> = HashMap::new(); }
